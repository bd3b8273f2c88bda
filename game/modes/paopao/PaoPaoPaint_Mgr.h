#pragma once

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/SprayDesignTools.h"
#include "game/modes/paopao/BubbleTools.h"

namespace game {

// The bubble mode of scene "paint_paopao": a bubble case chosen on the panel, sprayed, dried,
// then its bubbles pressed until the player confirms.
class PaoPaoPaint_Mgr : public ModeManagerBase {
 public:
  static constexpr float kMetallic = 0.3f;

  PaoPaoPaint_Mgr();
  static PaoPaoPaint_Mgr* Instance() { return instance_.get(); }

  // Set by the scene builder with `scene`; only the can, colours and dryer of the spray tools.
  SprayDesignTools* tools = nullptr;
  BubbleTools* bubbleTools = nullptr;
  int curDryerId = 0;

  void awake() override;
  void update() override;
  void onDestroy() override;

  void SelectColor(int id);
  void SetBrushSize(float value);
  void GetDryerId(int id);
  void OK_PaintPanel();
  void OK_ChuifengjiPanel();
  void OK_pressPaoPaoPanel();

  bool pressing() const { return pressing_; }

 protected:
  void create() override;
  void startMainSteps() override;

 private:
  using SprayMode = SprayDesignTools::SprayMode;
  void setSprayMode(SprayMode mode);

  SprayMode sprayMode_ = SprayMode::stop;
  bool colourConfirm_ = false;
  bool pressing_ = false;
  bool pressConfirm_ = false;
  inline static engine::Ref<PaoPaoPaint_Mgr> instance_;
};

}  // namespace game
