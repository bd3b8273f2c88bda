// A headless frame of the shop: four customers of 20 parts each, two walking across the floor and
// two talking at the counter, driven by their rigid-part animators, with the walks as move tweens,
// for 10 s of 60 Hz frames. Ours is RoleAnimator, playing clips by state name; the reference
// poses the same parts the plain way, each track bound once to its part and sampled linearly.
// Prints median and p95 frame times with their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "bench/game/paint/FrameTimes.h"
#include "engine/platform/Log.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/shop/AnimationEvent.h"
#include "game/shop/RoleAnimation.h"
#include "game/shop/RoleAnimator.h"

namespace {

// 600 frames of 1/60 s make 10 s, matching the 10 given to the walk tween, so the walkers stay on
// the move for the whole run.
constexpr int kFrames = 600, kCustomers = 4;
constexpr float kFrame = 1.0f / 60.0f;
// The tracks name seven of these twenty parts, spelt exactly the same. No clip rotates the others,
// but they still stand in the hierarchy.
const char* const kParts[] = {"Hips",  "Body",  "Head", "ArmL",  "ArmR",  "LegL",  "LegR",
                              "HandL", "HandR", "Neck", "Hair",  "Face",  "ShoeL", "ShoeR",
                              "Belt",  "BunA",  "BunB", "Crown", "Cloud", "Flash"};

// Three keys: -swing, +swing at half the length, then -swing again. First and last match, so a
// looping clip wraps without a jump, and a negated swing gives the opposite phase, as for the two
// legs.
game::PartTrack track(const char* part, float length, glm::vec3 swing) {
  return {part, {{0.0f, -swing, {}}, {length * 0.5f, swing, {}}, {length, -swing, {}}}};
}

std::shared_ptr<const game::AnimationClips> clips() {
  auto c = std::make_shared<game::AnimationClips>();
  c->push_back({"Walk",
                0.7f,
                true,
                "",
                {track("LegL", 0.7f, {28, 0, 0}), track("LegR", 0.7f, {-28, 0, 0}),
                 track("ArmL", 0.7f, {25, 0, 6}), track("ArmR", 0.7f, {-25, 0, -6}),
                 track("Hips", 0.7f, {0, 0, 2})},
                {{0.0f, "Walk"}}});
  c->push_back({"IdleTalk3",
                1.2f,
                true,
                "",
                {track("Head", 1.2f, {7, 0, 3}), track("ArmR", 1.2f, {-60, 0, -25}),
                 track("Body", 1.2f, {0, 0, 2})},
                {}});
  // These share one head turn of 15 degrees each way over 2 s. The reference is started on Walk or
  // IdleTalk3 and never plays them.
  for (const char* idle : {"Idle1", "Idle2", "Idle3", "take", "Wave", "Paizhao"})
    c->push_back({idle, 2.0f, true, "", {track("Head", 2.0f, {0, 15, 0})}, {}});
  return c;
}

// The same clips, each track bound to its part once.
class PlainAnimator : public engine::Component {
 public:
  // The rotation found at binding time is kept because the keys are offsets applied on top of it.
  // The track pointer reaches into the shared clips, so the animator must hold them for as long as
  // it updates.
  struct Bound {
    engine::Transform* part;
    glm::quat rest;
    const game::PartTrack* track;
  };
  std::shared_ptr<const game::AnimationClips> clips;
  const game::AnimationClip* clip = nullptr;
  std::vector<Bound> bound;
  float time = 0.0f;

  // Call it after clips is set and the parts are parented, since it searches this object's direct
  // children, and before the first update, which reads clip and bound.
  void play(const std::string& state) {
    for (const auto& c : *clips)
      if (c.state == state) clip = &c;
    bound.clear();
    for (const auto& t : clip->tracks)
      for (engine::Transform* child : transform().children())
        if (child->gameObject().name() == t.part)
          bound.push_back({child, child->localRotation(), &t});
    time = 0.0f;
  }
  void update() override {
    // Wrapping keeps time below the clip length; the last key sits at that length, so u below
    // stays between 0 and 1.
    time = std::fmod(time + world().time().deltaTime, clip->length);
    for (const Bound& b : bound) {
      const auto& k = b.track->keys;
      // Finds the key that ends the current segment. For LegL at 0.5 s the key at 0.35 s is passed
      // and i becomes 2; u is 0.15 / 0.35, about 0.43, which takes the x angle from 28 towards -28
      // as far as 4 degrees.
      size_t i = 1;
      while (i + 1 < k.size() && k[i].time < time) ++i;
      const float u = (time - k[i - 1].time) / (k[i].time - k[i - 1].time);
      b.part->setLocalRotation(b.rest *
                               glm::quat(glm::radians(glm::mix(k[i - 1].euler, k[i].euler, u))));
    }
  }
};

// Building the world stays outside times.time, so the returned frame times hold world.step alone.
template <class Animator>
FrameTimes runShop() {
  engine::World world;
  engine::tweens().clear();
  const auto set = clips();
  for (int i = 0; i < kCustomers; ++i) {
    engine::GameObject* root = world.CreateGameObject("Role");
    root->transform().setPosition({0.4f * i, 0.0f, 0.0f});
    engine::GameObject* model = world.CreateGameObject("Model");
    model->transform().SetParent(&root->transform(), false);
    for (const char* p : kParts)
      world.CreateGameObject(p)->transform().SetParent(&model->transform(), false);
    auto* animator = model->AddComponent<Animator>();
    animator->clips = set;
    const bool walking = i < 2;
    // Decided at compile time, because the role components take a RoleAnimator and PlainAnimator
    // has its own play instead.
    if constexpr (std::is_same_v<Animator, game::RoleAnimator>) {
      model->AddComponent<game::AnimationEvent>()->animator = animator;
      auto* role = root->AddComponent<game::RoleAnimation>();
      role->animator = animator;
      walking ? role->PlayAnimation("Walk") : role->IdleTalk3();
    } else {
      animator->play(walking ? "Walk" : "IdleTalk3");
    }
    if (walking)
      engine::transformTweens::move(root->transform(), {2.0f, 0.0f, -3.0f}, 10.0f)
          ->setEase(engine::Ease::Linear);
  }
  FrameTimes times;
  for (int f = 0; f < kFrames; ++f) times.time([&] { world.step(kFrame); });
  // The tween manager outlives this run, so the moves are dropped while the transforms they drive
  // still exist; world is destroyed on return.
  engine::tweens().clear();
  return times;
}

// Each iteration overwrites these, so main compares the last run of each version.
FrameTimes ours, reference;

void ShopFrameOurs(benchmark::State& state) {
  for (auto _ : state) ours = runShop<game::RoleAnimator>();
}
void ShopFrameReference(benchmark::State& state) {
  for (auto _ : state) reference = runShop<PlainAnimator>();
}
// One iteration is a whole run with its setup, so the milliseconds reported here are per 600
// frames, unlike the frame times main prints.
BENCHMARK(ShopFrameOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ShopFrameReference)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  engine::setLogThreshold(engine::LogLevel::Warn);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printComparison("shop frame, four customers walking and talking", ours, reference);
  return 0;
}
