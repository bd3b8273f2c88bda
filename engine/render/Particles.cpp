/*
 * Simulates particles on the CPU and turns the live ones into camera-facing quads grouped by
 * colour. Each update ages and moves the existing particles, drops the dead, then walks the
 * elapsed time through one or more cycles to emit new ones. appendDrawItems sorts by depth and
 * refills reusable batches for one camera, so that camera's items must be drawn before the next
 * camera's are built. appendParticleItems applies the enabled state and the layer mask.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <numeric>

#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kColorSteps = 15.0f;
// Lower bound on the cycle, so a zero or negative duration cannot leave simulate looping with
// steps of zero.
constexpr float kShortestCycle = 0.001f;

// Expects keys sorted by time. The end colours hold outside the keys; between them the blend is
// linear: keys at 0.2 and 0.6 with t 0.3 give a weight of 0.25.
glm::vec4 gradient(const std::vector<ColorKey>& keys, float t) {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const ColorKey &a = keys[i - 1], &b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      return glm::mix(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().color;
}

// Packs the rounded channels as base-16 digits, red first: (1, 0.5, 0, 1) gives 15, 8, 0, 15.
// Colours with the same four digits share a batch.
uint32_t colorKey(glm::vec4 c) {
  uint32_t key = 0;
  for (int i = 0; i < 4; ++i)
    key =
        key * 16u + static_cast<uint32_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * kColorSteps));
  return key;
}

// Snaps to the steps colorKey counts in, so the first particle of a batch can set the colour for
// the rest.
glm::vec4 quantized(glm::vec4 c) {
  return glm::round(glm::clamp(c, 0.0f, 1.0f) * kColorSteps) / kColorSteps;
}

}  // namespace

// Played at start rather than in awake, so that content setting playOnAwake after
// AddComponent is heard; a Play or Stop made before then wins.
void ParticleSystem::start() {
  if (playOnAwake && !controlled_) Play();
}

void ParticleSystem::update() {
  simulate(world().time().deltaTime);
}

void ParticleSystem::Play() {
  controlled_ = true;
  // Play during emission leaves the cycle running; after a Stop it restarts at time 0, so bursts
  // fire again.
  if (emitting_) return;
  emitting_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  controlled_ = true;
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  if (particleCount() >= maxParticles) return;
  Particle p;
  p.lifetime = startLifetime.draw(rng_);
  // Negated so that NaN is refused too; colorAt and appendDrawItems divide by the lifetime.
  if (!(p.lifetime > 0.0f)) return;
  p.startSize = startSize.draw(rng_);
  p.startColor = glm::mix(startColorMin, startColorMax, rng_.value01());
  const float speed = startSpeed.draw(rng_);
  const float around = rng_.range(0.0f, glm::two_pi<float>());
  glm::vec3 direction, position;
  if (shape == ParticleShape::Cone) {
    // A uniform cosine spreads directions evenly over the cap; a uniform angle would crowd them at
    // the axis.
    const float cosine =
        rng_.range(std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 90.0f))), 1.0f);
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    direction = {sine * std::cos(around), sine * std::sin(around), cosine};
    // The square root evens out the density over the disc: half the particles land beyond 0.707 of
    // the radius.
    const float r = radius * std::sqrt(rng_.value01());
    const float where = rng_.range(0.0f, glm::two_pi<float>());
    position = {r * std::cos(where), r * std::sin(where), 0.0f};
  } else {
    const float z = rng_.range(-1.0f, 1.0f);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    direction = {ring * std::cos(around), ring * std::sin(around), z};
    position = direction * radius * std::cbrt(rng_.value01());
  }
  if (worldSpace) {
    p.position = transform().TransformPoint(position);
    p.velocity = transform().TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::emitDue(float from, float to) {
  // Half-open, so a burst on the border between two steps fires in the later one alone.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
  // The fraction carries over: 10 a second at dt 0.016 adds 0.16 a frame, so one comes out on the
  // seventh frame and 0.12 stays.
  rateCarry_ += std::max(emissionRate, 0.0f) * (to - from);
  const int due = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= due;
  Emit(due);
}

void ParticleSystem::simulate(float dt) {
  if (!(dt > 0.0f)) return;
  glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
  // Local particles need gravity in the object's axes, so that it still points down in the world
  // when the object is turned.
  if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  const float cycle = std::max(duration, kShortestCycle);
  float remaining = dt;
  // A long frame may span several cycles: from time 0 with duration 1 and dt 2.5, looping takes
  // steps of 1, 1 and 0.5, while a single cycle stops after the first.
  while (emitting_ && remaining > 0.0f) {
    const float step = std::min(remaining, cycle - time_);
    emitDue(time_, time_ + step);
    time_ += step;
    remaining -= step;
    if (time_ >= cycle) {
      time_ = 0.0f;
      emitting_ = looping;
    }
  }
}

glm::vec4 ParticleSystem::colorAt(const Particle& p) const {
  return p.startColor * gradient(colorOverLifetime, p.age / p.lifetime);
}

// Batches sit behind pointers so that growing the vector leaves their meshes at the same address,
// which draw items and MeshCache keys rely on.
ParticleSystem::Batch& ParticleSystem::batch(size_t index) {
  while (batches_.size() <= index) batches_.push_back(std::make_unique<Batch>());
  return *batches_[index];
}

void ParticleSystem::appendDrawItems(const CameraComponent& camera, std::vector<DrawItem>& out) {
  if (particles_.empty()) return;
  const Transform& eye = camera.transform();
  const glm::vec3 right = eye.right(), up = eye.up(), forward = eye.forward();
  const glm::vec3 centre = transform().position();
  std::vector<glm::vec3> world(particles_.size());
  for (size_t i = 0; i < particles_.size(); ++i)
    world[i] =
        worldSpace ? particles_[i].position : transform().TransformPoint(particles_[i].position);
  std::vector<size_t> order(particles_.size());
  std::iota(order.begin(), order.end(), 0);
  // Far ones first so nearer ones blend over them within a batch.
  std::ranges::sort(order, std::greater<>{}, [&](size_t i) { return glm::dot(world[i], forward); });

  std::map<uint32_t, size_t> batchOf;
  for (size_t i : order) {
    const Particle& p = particles_[i];
    const glm::vec4 color = colorAt(p);
    // The size is read before the insertion, so a new colour gets the next free batch number.
    auto [it, added] = batchOf.try_emplace(colorKey(color), batchOf.size());
    Batch& b = batch(it->second);
    if (added) {
      b.mesh.positions.clear();
      b.mesh.normals.clear();
      b.mesh.uvs.clear();
      b.mesh.indices.clear();
      b.block = {};
      b.block.setColor(kBaseColor, quantized(color));
      if (texture) b.block.setTexture(kBaseMap, texture);
    }
    const float half = 0.5f * p.startSize * glm::mix(1.0f, sizeAtDeath, p.age / p.lifetime);
    const glm::vec3 c = world[i] - centre;
    const auto base = static_cast<uint32_t>(b.mesh.positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2 k : corners) {
      b.mesh.positions.push_back(c + (right * k.x + up * k.y) * half);
      b.mesh.normals.push_back(-forward);
      b.mesh.uvs.push_back((k + 1.0f) * 0.5f);
    }
    for (uint32_t j : {0u, 1u, 2u, 0u, 2u, 3u}) b.mesh.indices.push_back(base + j);
  }
  // The batches share this origin and so the same depth in the renderer, whose stable sort then
  // keeps them in submission order.
  const glm::mat4 model = glm::translate(glm::mat4(1.0f), centre);
  for (size_t i = 0; i < batchOf.size(); ++i) {
    Batch& b = *batches_[i];
    // The rebuilt mesh keeps its address and often its counts, so only a new version makes
    // MeshCache upload it again.
    b.mesh.touch();
    DrawItem item;
    item.mesh = &b.mesh;
    item.material = &material_;
    item.model = model;
    item.properties = &b.block;
    out.push_back(item);
  }
}

void appendParticleItems(World& world, const CameraComponent& camera, std::vector<DrawItem>& out) {
  for (ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>())
    if (p->isActiveAndEnabled() && (camera.cullingMask & (1u << p->gameObject().layer())))
      p->appendDrawItems(camera, out);
}

}  // namespace engine
