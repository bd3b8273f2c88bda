#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "game/paint/Brush.h"
#include "game/paint/OwnedPart.h"
#include "game/paint/ToolPath.h"

namespace engine {
class MeshCollider;
}

namespace game {

// The marker controller's brush as the pen tip stamps it: the shape and the colour it is tinted
// with.
struct MarkerInk {
  Brush* brush = nullptr;
  Rgba colour{1.0f};
};

// The marker pen's tip: while its volume touches the marker target (a layer-13 mesh collider) it
// samples the tip's path finely and stamps the controller's tinted brush on the marker layer.
class MarkDraw {
 public:
  static constexpr float kStep = 0.0001f;
  static constexpr float kSoundStopDelay = 0.5f;
  static constexpr int kMarkLayer = 13;
  static constexpr float kReleaseRayLength = 1000;

  struct Hooks {
    std::function<void()> playMarkLoop;  // looping "Mark" at volume 1
    std::function<void()> pauseMarkLoop;
    std::function<void(int)> reportRecommendClick;
    std::function<bool()> isShowRecommend;
  };
  // The contact rays of a step's sample points, straight down against the touched mesh collider
  // alone: each hit's texture coordinate, or nothing for a miss.
  using DownRays =
      std::function<std::vector<std::optional<glm::vec2>>(const std::vector<glm::vec3>& origins)>;

  MarkDraw(engine::Image* rt1, Hooks hooks) : rt1(rt1), hooks_(std::move(hooks)) {}

  void InitCollider(const MarkerInk& ink, int id);
  // Opens or closes the tip's volume; nothing when it already is so.
  void SwitchCollider(bool isOpen);
  void OnContactEnter(const glm::vec3& position) { sampler_.Begin(position); }
  void OnContactStay(const glm::vec3& position, const DownRays& rays);
  void StopSound();
  // One frame: a release over the marker target (not over a control) stops the sound at once.
  void Update(bool released, bool pointerOverUI, const std::function<bool()>& releaseRayHits);

  engine::Image* rt1;
  bool canDraw = true;
  bool colliderSpray = true;  // the tip's volume is enabled
  int curMarkId = 0;
  float brushSize = 1;
  bool isSoundPlay = false;

 private:
  Hooks hooks_;
  MarkerInk ink_;
  ToolPathSampler sampler_;
  std::vector<StampAt> batch_;
};

// The pen tip in a scene, on the pen's child 1 beside the tip's trigger volume.
class MarkDrawComponent : public engine::Component, OwnedPart<MarkDraw> {
 public:
  void Bind(MarkDraw& tip);
  void Own(std::unique_ptr<MarkDraw> tip) { Bind(keep(std::move(tip))); }
  MarkDraw* tip() const { return tip_; }
  std::function<bool()> pointerOverUI;

  void update() override;
  void onTriggerEnter(engine::GameObject* other) override;
  void onTriggerStay(engine::GameObject* other) override;
  void onTriggerExit(engine::GameObject* other) override;

 private:
  engine::MeshCollider* target(engine::GameObject* other) const;
  void syncCollider();
  MarkDraw* tip_ = nullptr;
};

// Game wiring: "Mark" through the effect player, clicks to the recommendation controller.
MarkDraw::Hooks markDrawGameHooks();

}  // namespace game
