#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/platform/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class CameraComponent;
class World;

// A value drawn uniformly between min and max (both included).
struct FloatRange {
  float min = 1.0f, max = 1.0f;
  float draw(Random& rng) const { return rng.range(min, max); }
};

// Colour multiplier at a point of a particle's life (0 birth, 1 death).
struct ColorKey {
  float time = 0.0f;
  glm::vec4 color{1.0f};
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

enum class ParticleShape { Cone, Sphere };

struct Particle {
  glm::vec3 position{0.0f};  // world or local, by the system's simulation space
  glm::vec3 velocity{0.0f};
  glm::vec4 startColor{1.0f};
  float startSize = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

// A CPU particle system: particles are emitted in bursts and at a steady rate while it plays,
// move with their start speed under gravity (gravityModifier x 9.81 down) and die after their
// lifetime. Cone emits along the object's forward (+Z) within coneAngle degrees from a disc of
// `radius`; Sphere emits outwards from inside a ball of `radius`. A cycle lasts `duration`;
// without looping emission stops after one cycle and the live particles play out.
// Drawn as camera-facing quads with the "transparent" shader; particles whose colours fall in
// the same 1/15 step per channel share one mesh, rebuilt every frame.
class ParticleSystem : public Component {
 public:
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;  // starts playing before its first update
  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{5.0f, 5.0f};
  FloatRange startSize{1.0f, 1.0f};
  glm::vec4 startColorMin{1.0f}, startColorMax{1.0f};  // each particle picks a blend of the two
  std::vector<ColorKey> colorOverLifetime;             // none: the start colour throughout
  float sizeAtDeath = 1.0f;                            // size multiplier at the end of life
  float gravityModifier = 0.0f;
  float emissionRate = 10.0f;  // particles a second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.0f;
  float radius = 1.0f;
  int maxParticles = 1000;
  bool worldSpace = true;  // false: particles move with the object
  Image* texture = nullptr;

  void setSeed(uint64_t seed) { rng_.seed(seed); }
  void Play();
  // Stops emitting; with clear the live particles go too.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isEmitting() const { return emitting_; }
  // Emitting or still showing particles.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  // Ages, moves and emits over dt seconds; update() calls it with the frame's scaled time.
  void simulate(float dt);
  // Appends this system's quads facing the camera; the items point into meshes of this system
  // that stay valid until its next call or its destruction.
  void appendDrawItems(const CameraComponent& camera, std::vector<DrawItem>& out);

  void start() override;
  void update() override;

 private:
  struct Batch {
    Mesh mesh;
    MaterialPropertyBlock block;
  };
  void emitOne();
  void emitDue(float from, float to);
  glm::vec4 colorAt(const Particle& p) const;
  Batch& batch(size_t index);

  Random rng_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  bool controlled_ = false;  // Play or Stop was called
  Material material_{"transparent"};
  std::vector<std::unique_ptr<Batch>> batches_;
};

// The quads of every playing particle system on the camera's layers: the scene renderer's
// source of particle items.
void appendParticleItems(World& world, const CameraComponent& camera, std::vector<DrawItem>& out);

}  // namespace engine
