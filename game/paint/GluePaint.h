#pragma once

#include <cstdint>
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
#include "game/paint/PaintLayers.h"
#include "game/paint/ToolPath.h"

namespace engine {
class MeshCollider;
}

namespace game {

// The pictures of the glue step, all content supplied with the scene.
struct GlueTextures {
  engine::Image* rt = nullptr;   // coverage, counted for the completion percentage
  engine::Image* rt2 = nullptr;  // sheen, shown by the glue layer's material; rings grow on it
  const engine::Image* brushTexture = nullptr;
  const engine::Image* blankTexture = nullptr;
  const engine::Image* whiteTexture = nullptr;
};

// One glue stamp with its ring level (0 when stamped).
struct m_point {
  int32_t posx = 0, posy = 0, level = 0;
};

// The coverage on the 0..100 scale: every hundredth texel of the bottom-up row-major array is
// visited, those with a red byte counted, and the count divided by W × H div 100. A surface of
// fewer than 100 texels has no such unit and counts 0.
int glueCoverage(const engine::Image& rt);

// The scale of a ring stamp at a level: c2 + (c1 − c2) × level ÷ (rippleLevel × 1.5).
float ringScale(float c1, float c2, int level);

// What the glue bottle and its finger twin share: the two surfaces, the glue points with their
// rings, and the coverage measured every third frame.
class GlueSurfaces {
 public:
  static constexpr float onceRippleTime = 0.2f;
  static constexpr int rippleLevel = 4;

  explicit GlueSurfaces(const GlueTextures& textures);

  // blankTexture drawn over both surfaces.
  void Clear();
  // A hit mapped with the coverage surface's size: stamps both surfaces and records the point.
  void Stamp(glm::vec2 uv);
  // One frame: the percentage every third frame, the rings once 0.2 s have passed.
  void Tick(float dt);
  void CalPercent();
  void m_Ripple();
  // whiteTexture drawn over the whole sheen surface.
  void FillAll();

  const GlueTextures& textures() const { return t_; }

  float c1_size = 1, c2_size = 1;
  std::vector<m_point> points;
  size_t posIndex = 0;
  int times = 0;
  float percent = 0;
  float rippleTime = 0;

 private:
  GlueTextures t_;
  Brush brush_;
};

// The glue bottle's painter: glue lands where its glue volume touches the model's glue layer
// (a collider tagged "Glue"), sampled along the bottle's path once per physics step.
class GluePaint {
 public:
  static constexpr float kStep = 0.005f;
  static constexpr float kRayLength = 1000;
  static constexpr float kSoundStopDelay = 0.5f;

  struct Hooks {
    std::function<void()> playGlueLoop;  // looping "Glue" at volume 1
    std::function<void()> pauseGlueLoop;
    std::function<void()> placeHintAtCentre;  // the idle hint at the middle of the screen
  };
  // The contact ray of one sample point along the bottle's backward axis, against the touched
  // mesh collider alone: the hit's texture coordinate, or nothing on a miss.
  using ContactRay = std::function<std::optional<glm::vec2>(const glm::vec3& origin)>;

  GluePaint(const GlueTextures& textures, Hooks hooks);
  ~GluePaint();
  GluePaint(const GluePaint&) = delete;
  GluePaint& operator=(const GluePaint&) = delete;

  static GluePaint* Instance() { return instance_; }

  void GlueInit() { glue.Clear(); }
  // One frame; nothing while canDraw is false.
  void Update(const FingerInput& finger, bool pointerOverUI, float dt);
  void OnContactEnter(const glm::vec3& position) { sampler_.Begin(position); }
  void OnContactStay(const glm::vec3& position, const ContactRay& ray);
  void OFFGlueSound();
  void FillAll() { glue.FillAll(); }
  // The model centre is not used: the hint goes to the middle of the screen.
  void StartCircle(const glm::vec3& modelCentre);

  float percent() const { return glue.percent; }

  GlueSurfaces glue;
  bool canDraw = false;
  bool colliderGlue = false;  // the glue volume is enabled
  bool isSoundPlay = false;

 private:
  Hooks hooks_;
  ToolPathSampler sampler_;
  static GluePaint* instance_;
};

// The bottle's painter in a scene, on the bottle's child 1 beside its glue volume (a trigger
// collider on the same object, enabled only while the finger is down).
class GluePaintComponent : public engine::Component, OwnedPart<GluePaint> {
 public:
  static constexpr const char* kGlueTag = "Glue";

  void Bind(GluePaint& painter);
  void Own(std::unique_ptr<GluePaint> painter) { Bind(keep(std::move(painter))); }
  GluePaint* painter() const { return painter_; }
  // Whether the pointer is over an on-screen control. Empty: the world's event system decides.
  std::function<bool()> pointerOverUI;

  void update() override;
  void onTriggerEnter(engine::GameObject* other) override;
  void onTriggerStay(engine::GameObject* other) override;
  void onTriggerExit(engine::GameObject* other) override;

 private:
  engine::MeshCollider* glueLayer(engine::GameObject* other) const;
  void syncCollider();
  GluePaint* painter_ = nullptr;
};

// Game wiring of the glue sound and hint: "Glue" through the effect player, the idle hint of the
// scene's input-timeout checker put at the centre of the object named "Canvas".
GluePaint::Hooks glueGameHooks();

}  // namespace game
