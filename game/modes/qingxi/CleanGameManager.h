#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/modes/ModeScene.h"
#include "game/modes/qingxi/draw_qingxi.h"

namespace game {

class CaseAni_ctr;

// The wipe step of a cleaning order inside a craft scene: the dirty case is wiped clean, then a
// clean-only order goes to the settlement and a clean-then-craft order to the mode's first step.
// The object stays inactive until a cleaning order's model is staged (GameStart).
class CleanGameManager : public engine::Component {
 public:
  static constexpr int kCaseLayer = 9;
  static constexpr float kRayLength = 5000.0f;

  ModeScene* scene = nullptr;  // the craft scene's parts
  // Content.
  engine::Ref<engine::GameObject> clean1Ui, sponge, gameOverButton;
  engine::Material phoneMaterial{"case"};
  std::shared_ptr<engine::Image> rt1, rt2;  // the wipe mask and the done mask
  const engine::Image* base_brushTexture = nullptr;
  Rgba brush_color{1.0f};
  // The photo controller's kept pictures by name ("PaintRt", "DryRt"); empty: none kept.
  std::function<engine::Image*(const std::string&)> keptPicture;

  engine::Ref<engine::GameObject> phone;
  engine::Ref<CaseAni_ctr> caseAni_ctr;
  bool isAddListener = false;

  void awake() override;
  void start() override;
  void update() override;

  // A cleaning order's model is on the stage: the step's panel shows and the case gets dirty.
  void GameStart(CaseAni_ctr& stage, engine::GameObject& phoneCase, int caseId);
  // The model is confirmed: the player may wipe.
  void BeginWipe();
  // The step's button: ends the step (and for a clean-only order hands the case over).
  void GameOver();

  draw_qingxi* wipe() const { return wipe_.get(); }
  bool cleanOnly() const;
  // Whether the step's button ends the level (clean-only) or only the wipe.
  bool buttonEndsLevel() const { return settles_; }

 private:
  void OnCleanCompleted();
  void showCleanOnlyEnd();
  void showDirt(const engine::PixelRect& texels);
  std::optional<glm::vec2> wipeRay();

  std::unique_ptr<draw_qingxi> wipe_;
  // The dirt layer as shown: its picture with the wiped texels cleared.
  engine::Image dirtSource_, shownDirt_;
  int caseId_ = 0;
  bool canDraw_ = false;
  bool lightOn_ = false;
  bool settles_ = false;
  bool ended_ = false;
};

}  // namespace game
