#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/ReadInfo.h"
#include "game/paint/Brush.h"
#include "game/paint/MarkDraw.h"
#include "game/paint/OwnedPart.h"

namespace game {

class JiaoShui;

// The marker controller: owns the transparent marker layer, the tinted marker brush and the pen,
// clears the layer on ClearMark and when disabled, and opens the pen tip's volume while the
// finger is down.
class Draw_Alpha {
 public:
  static constexpr float kHandleRaise = 0.15f;

  struct Textures {
    engine::Image* rt1 = nullptr;                      // the marker layer
    const engine::Image* BlackAlphaTexture = nullptr;  // its clear state
    const engine::Image* base_brushTexture = nullptr;
  };
  // The pen as the controller drives it: its hand tool and its tip.
  struct Pen {
    JiaoShui* markPenScript = nullptr;
    MarkDraw* markDrawScript = nullptr;
  };
  struct Hooks {
    std::function<void()> reportClearRevocation;  // Revocation (StateMark, 0)
    // Creates the pen from its template (raised by the given height), or nothing.
    std::function<Pen(float raise)> createPen;
    std::function<void(bool)> showPen;
    std::function<int()> modeIndex;
  };

  Draw_Alpha(const Textures& textures, Hooks hooks);
  ~Draw_Alpha();
  Draw_Alpha(const Draw_Alpha&) = delete;
  Draw_Alpha& operator=(const Draw_Alpha&) = delete;

  static Draw_Alpha* Instance() { return instance_; }

  // The tinted brush made from brush_color.
  void Start() { tint_ = brush_color; }
  // One frame while canDraw.
  void Update(bool held, bool released, bool pointerOverUI);
  void SetBrushColor(int i);
  void SetBrushColor(const Rgba& color);
  void CreateMark();
  void ShowMark(bool isShow);
  // ClearMark: one revocation and a transparent layer.
  void ClearMark();
  void OnDisable() { clearLayer(); }

  MarkerInk ink() { return {&brush_, tint_}; }
  const Rgba& tint() const { return tint_; }
  const Pen& pen() const { return pen_; }
  engine::Image* rt1() const { return t_.rt1; }
  // The sticker controller's ClearAll lets the layer go.
  void ReleaseLayer() { t_.rt1 = nullptr; }

  bool canDraw = true;
  PaintColorMap MarkColorDic;
  int curMarkId = 0;
  Rgba brush_color{0, 0, 0, 1};
  float brushSize = 1;

 private:
  void clearLayer();
  Textures t_;
  Hooks hooks_;
  Brush brush_;
  Rgba tint_{0, 0, 0, 1};
  Pen pen_;
  static Draw_Alpha* instance_;
};

// The marker controller in a scene: subscribes to ClearMark, makes the pen from penTemplate.
class Draw_AlphaComponent : public engine::Component, OwnedPart<Draw_Alpha> {
 public:
  std::string penTemplate;  // content: the pen's template path

  void Bind(Draw_Alpha& marker);
  void Own(std::unique_ptr<Draw_Alpha> marker) { Bind(keep(std::move(marker))); }
  Draw_Alpha* marker() const { return marker_; }
  std::function<bool()> pointerOverUI;

  void start() override;
  void update() override;
  void onDisable() override;

  // The game's hooks for a controller on this component: its pen made from penTemplate.
  Draw_Alpha::Hooks gameHooks();

 private:
  Draw_Alpha* marker_ = nullptr;
  engine::Ref<engine::GameObject> penObject_;
};

}  // namespace game
