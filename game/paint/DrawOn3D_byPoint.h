#pragma once

#include <functional>
#include <vector>

#include "game/paint/GradualColor.h"
#include "game/paint/PaintLayers.h"
#include "game/paint/PaintStrokes.h"

namespace game {

// A spray colour of the catalogue: its key and the two colours it cycles between.
struct SprayColorEntry {
  int id = 0;
  CycleColors colors;
};

// The finger painter that sprays from a can: each frame the finger is held, a ray from the can's
// spray head straight down picks the texel; strokes are recorded with per-point colours and undone
// by replaying the rest.
class DrawOn3D_byPoint {
 public:
  enum class PaintMode { stop = 0, jiaoshui = 1, paint = 2, drying = 3, pressPaoPao = 4 };

  // What the painter asks of the rest of the game; any may be left empty.
  struct Hooks {
    std::function<void()> playClick;      // one-shot "Click" at volume 1
    std::function<void()> playSprayLoop;  // looping "Spray" at volume 1
    std::function<void()> pauseSprayLoop;
    std::function<void(int)> reportRevocation;      // Revocation (StateSpray, id)
    std::function<void(int)> reportRecommendClick;  // RecommendButtonClick (id)
    std::function<bool()> isShowRecommend;          // the game controller's IsShowRecommend
    std::function<void(int)> showCanColor;          // the can shows catalogue colour i
    std::function<void()> createCan;                // the can made from penqi_pre
    std::function<void()> destroyCan;
  };

  DrawOn3D_byPoint(const PaintTextures& textures, std::vector<SprayColorEntry> SprayPaintColorDic,
                   Hooks hooks);

  // Clears both layers and takes the catalogue's first colour.
  void Start();
  // One frame: the finger and this frame's ray from the spray head.
  void Update(const FingerInput& finger, const PaintRay& ray);

  void DrawBlank();
  void DrawBlank_dying() { layers_.DrawBlank_dying(); }
  void Draw(int x, int y, float size);
  void Draw_drying(int x, int y) { layers_.Draw_drying(x, y, dryBushSize); }
  void GradualColor(float time);
  void AddToSteps(int x, int y) { strokes.AddHit(x, y, cur_color); }
  void UndoDraw();
  void SetCurBrushColor(int i);
  void BeginDrying() { curPaintMode = PaintMode::drying; }
  int GetStepsCount() const { return strokes.GetStepsCount(); }
  void CreatePenqiPre();
  void DestroyPenqi();
  // A press that begins on the painter's own collider.
  void OnPress() { brushColor = cur_color; }
  // What undo keeps besides the strokes: surface copies and replay scratch.
  size_t UndoMemoryBytes() const { return checkpoints_.Bytes() + replayBrush_.scratchBytes(); }
  // Where surface copies are kept for undo; the copies made so far are forgotten.
  void SetCheckpointPolicy(StrokeCheckpoints::Policy policy) {
    checkpoints_ = StrokeCheckpoints(policy);
  }
  // What the last undo did: the strokes its restored copy held (0: from the clean surface) and the
  // strokes and stamps it replayed after them.
  struct UndoTrace {
    int restoredStrokes = 0, replayedStrokes = 0;
    size_t replayedStamps = 0;
  };
  const UndoTrace& lastUndo() const { return lastUndo_; }

  PaintMode curPaintMode = PaintMode::stop;
  float brushSize = 1;
  float dryBushSize = 1;
  Rgba cur_color{1.0f};
  Rgba brushColor{1.0f};  // the tint cur_brush_Texture has now
  int curColorId = -1;
  std::vector<int> colorIdList;
  bool isSpray = false;
  bool isSoundPlay = false;
  StrokeBook strokes{true};

 private:
  const SprayColorEntry* find(int id) const;
  void paintHit(glm::vec2 uv, float time);
  StrokeCheckpoints::Key replayKey(float size) const;
  // Texels one stroke stamps at size, and all strokes before `index`.
  int64_t strokeCost(const Step& step, float size) const;
  int64_t costBefore(int index, float size) const;
  // Before stroke `index` is painted or replayed, the strokes before it costing `cost`: keeps a
  // checkpoint if the surface is exactly the replay of those strokes and the policy wants one.
  void strokeBoundary(int index, int64_t cost);
  // Strokes [from, to) stamped again at brushSize, as Draw would stamp them.
  void replay(int from, int to);

  PaintLayers layers_;
  Brush replayBrush_;  // the colour brush shape, stamping replays in batches
  std::vector<SprayColorEntry> colors_;
  Hooks hooks_;
  // Whether the surface is the clean look plus this painter's strokes, all stamped at one size
  // (checked against the surface's version, so that another writer is noticed).
  StrokeCheckpoints checkpoints_;
  bool replayable_ = false;
  std::optional<float> stampedSize_;
  uint64_t ownVersion_ = 0;
  UndoTrace lastUndo_;
};

}  // namespace game
