#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "game/content/ReadInfo.h"
#include "game/paint/DrawOn3D_byPoint.h"
#include "game/paint/NormalTest.h"
#include "game/paint/PaintLayers.h"
#include "game/paint/PaintStrokes.h"
#include "game/paint/Penqi.h"
#include "game/paint/ToolPath.h"

namespace game {

// Per texel of the paint surface: whether the last stamp that covered it was a pattern colour.
class PaintedMask {
 public:
  PaintedMask() = default;
  PaintedMask(int width, int height)
      : width_(width), height_(height), cells_(static_cast<size_t>(width) * height, 0) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Outside the grid reads false.
  bool at(int column, int row) const;
  void set(int column, int row, bool value);
  // Every cell of r inside the grid.
  void fill(const engine::PixelRect& r, bool value);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> cells_;
};

// The painter of the spray step. It rides on the spray can: a trigger volume that paints where it
// touches the model, sampled along the can's path once per physics step.
class SprayPaint {
 public:
  using PaintMode = DrawOn3D_byPoint::PaintMode;
  static constexpr int kFirstPatternColor = 13;
  static constexpr float kMinStep = 0.002f, kMaxStep = 0.005f;

  // What the painter asks of the rest of the game; any may be left empty.
  struct Hooks {
    std::function<void()> playClick;      // one-shot "Click" at volume 1
    std::function<void()> playSprayLoop;  // looping "Spray" at volume 1
    std::function<void()> pauseSprayLoop;
    std::function<void(int)> reportRecommendClick;  // RecommendButtonClick (id)
    std::function<bool()> isShowRecommend;          // the game controller's IsShowRecommend
    std::function<int()> modeIndex;                 // the game controller's ModeIndex
    // The photo controller keeps the finished surface under a name ("PaintRt").
    std::function<void(const std::string&, const engine::Image&)> keepPicture;
  };

  // The contact ray of one sample point, cast straight down against the touched mesh collider
  // alone: the hit's texture coordinate, or nothing on a miss.
  using DownRay = std::function<std::optional<glm::vec2>(const glm::vec3& origin)>;

  SprayPaint(const PaintTextures& textures, NormalTest& normalTest, PaintColorMap* sprayCatalogue,
             engine::PreferenceStore* prefs, engine::Random& random, Hooks hooks);
  ~SprayPaint();
  SprayPaint(const SprayPaint&) = delete;
  SprayPaint& operator=(const SprayPaint&) = delete;

  // The single painter of the scene, while one exists.
  static SprayPaint* Instance() { return instance_; }

  // The painter is enabled (also each time the can is shown): colour order, collider off, previous
  // sampling position, a clear mask.
  void OnEnable(const glm::vec3& position);
  void OnDisable() { enabled_ = false; }
  void Init();
  // One frame. fingerRayHits casts the camera ray through the finger (length 5000, layer 9).
  void Update(const FingerInput& finger, bool pointerOverUI,
              const std::function<bool()>& fingerRayHits);
  // The spray volume began / keeps touching a layer-9 mesh collider.
  void OnContactEnter(const glm::vec3& position);
  void OnContactStay(const glm::vec3& position, float time, const DownRay& rayDown);

  void Draw(int x, int y, float size);
  void CopyRenderTexture();
  void UndoDraw();
  void SetCurBrushColor(int i);
  void BeginDrying() { curPaintMode = PaintMode::drying; }
  int GetStepsCount() const { return strokes.GetStepsCount(); }
  void CreatePenqiPre(Penqi& can);
  void DestroyPenqi();
  void Save();
  // BrushSizeSlider (v); a value that is not a finite number is refused (logged).
  void OnBrushSizeSlider(float v);

  PaintMode curPaintMode = PaintMode::stop;
  float brushSize = 1;
  float dryBushSize = 1;
  Rgba cur_color{1.0f};
  int curColorId = -1;
  std::vector<int> colorIdList;  // one entry per stroke
  bool isSpray = false;
  bool isSoundPlay = false;
  bool colliderSpray = false;  // the spray volume is enabled
  StrokeBook strokes{true};
  PaintedMask isPainted;
  PaintColorMap SprayPaintColorDic;

  const TileSnapshots& renderTextureLayers() const { return layers_; }

 private:
  const PaintColor* find(int id) const;
  void paintSample(glm::vec2 uv, float time);
  void markMask(const engine::PixelRect& painted, bool pattern);

  PaintLayers paint_;
  NormalTest& normalTest_;
  PaintColorMap* catalogue_;
  engine::PreferenceStore* prefs_;
  engine::Random& random_;
  Hooks hooks_;
  TileSnapshots layers_;
  ToolPathSampler sampler_;
  Penqi* penqi_ = nullptr;
  bool enabled_ = false;

  static SprayPaint* instance_;
};

}  // namespace game

namespace game {

// The spray painter in a scene: it sits on the can next to the can's spray volume (a trigger
// collider on the same object). The finger comes from the input state, the painter's ray from the
// main camera, contacts from the physics, once per fixed step.
class SprayPaintComponent : public engine::Component {
 public:
  // The painter this component drives; enabled at once when the component is live.
  void Bind(SprayPaint& painter);
  // Whether the pointer is over an on-screen control (the UI layer's event system).
  std::function<bool()> pointerOverUI;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onTriggerEnter(engine::GameObject* other) override;
  void onTriggerStay(engine::GameObject* other) override;

 private:
  engine::MeshCollider* paintable(engine::GameObject* other) const;
  void syncCollider();
  SprayPaint* painter = nullptr;
};

}  // namespace game
