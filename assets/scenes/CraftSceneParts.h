#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pages/PageParts.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/content/ReadInfo.h"
#include "game/modes/ModeScene.h"

namespace engine {
class GameObject;
}

namespace game {
class CaseAni_ctr;
class CleanGameManager;
class GuaShiMgr;
class ModeManagerBase;
class StateCtr;
}  // namespace game

namespace assets {

// The scene's side of a craft mode manager, shared by the craft scenes: the stage of the chosen
// model, the step bar, the panels with their pick buttons, the pendants and the cleaning step.
class CraftSceneParts : public engine::Component, public game::ModeScene {
 public:
  engine::Ref<game::StateCtr> bar;
  std::map<game::ModePanel, engine::Ref<engine::GameObject>> panels, confirms;
  engine::Ref<game::GuaShiMgr> pendants;
  engine::Ref<game::CleanGameManager> cleaning;
  engine::Ref<game::ModeManagerBase> manager;
  std::string sceneName = "craft";  // for the log
  bool playCountTrims = true;       // the play count shortens the bar (else the cleaning bar)

  // The blank models of the order's kind; readModels takes another folder.
  void awake() override;
  void readModels(const std::string& folder);

  // Stage.
  int modelCount() const override { return static_cast<int>(models_.size()); }
  bool stageModel(int index) override;
  void cameraIntro() override;
  void modelIntro(std::function<void()> done) override;
  void toPaintPos() override;
  void presentation(std::function<void()> done) override;
  void victorySpin(std::function<void()> done) override;
  void setSlide(bool on) override;
  void setBottomLight(bool on) override;
  void showStars() override;
  void switchHandleCore(int index) override;
  void startCleaning() override;
  void beginWipe() override;

  // Step bar.
  void applyPlayCount() override;
  void firstOrderTrim() override;
  void nextState() override;
  int stepCount() const override;
  void hideStepBar() override;

  // Panels and lists.
  void showPanel(game::ModePanel panel, bool show) override;
  void showConfirm(game::ModePanel panel, bool show) override;
  void fillModelList(game::EventType reportOn) override;
  void fillHandleCoreList(int) override;
  virtual void fillPendantList(const game::PaintColorMap& dic, game::EventType event);
  // The spray catalogue's colours with ids below `below` on the colour panel.
  void fillSprayColours(int below);

  // Decoration and pendants.
  void startDecoration() override;
  void stopDecoration() override;
  bool hangPendant(int id) override;
  void closePendantDrag() override;

  // Services.
  void interstitial() override;
  void reportStart() override;
  void reportEnd(int caseId) override;
  void banner() override {}
  void recommend(int state, bool clear) override;
  void click() override {}
  void tutorialStar() override {}
  void after(float seconds, std::function<void()> action) override;
  void handOver(const game::LevelResult& result) override;

  game::CaseAni_ctr* stage() const { return stage_.get(); }
  engine::GameObject* model() const { return model_.get(); }
  // Registers a step panel and its "Button_ok", hidden when `okHidden`, for the manager to show.
  void registerPanel(game::ModePanel which, engine::GameObject& panel, engine::GameObject& ok,
                     bool okHidden);
  // One button per id in a panel's "Picks" row, each reporting its id on `event`.
  void fillPicks(game::ModePanel panel, const std::vector<int>& ids, game::EventType event);
  // Deactivates and destroys an object at once, and forgets it.
  void removeNow(engine::Ref<engine::GameObject>& object);
  // Runs done when the sequence completes (in a later frame when there is none), unless the
  // scene has gone by then.
  void whenDone(const engine::SequencePtr& sequence, std::function<void()> done);

  // Pendants hang higher on a mode that puts a shell on the case.
  bool pendantsOnShell = false;

 private:
  std::vector<std::string> models_;
  engine::Ref<engine::GameObject> model_;
  engine::Ref<game::CaseAni_ctr> stage_;
  int stagedIndex_ = 0;
};

// "#RRGGBB" as an opaque colour; grey, logged, for anything else.
glm::vec4 colourFromHex(std::string_view hex);
// The template folder of the blank models of a kind (0 phone, 1 flat, 2 handle).
const char* modelFolder(int kind);
// The craft scenes' interstitial advert.
void craftInterstitial();

// Scene builders the craft scenes share.
// A button with its label; a label size of 0 fits the label to the button's height.
engine::GameObject* makeButton(engine::World& world, const std::string& name,
                               engine::GameObject& parent, const Place& place, const char* label,
                               std::function<void()> onClick, float labelSize = 0.0f);
// A step panel along the bottom of the screen: its title, a "Picks" row for pick buttons and a
// "Button_ok" (returned through `ok`), hidden until its step. A `low` one is a single row under
// the case without the title, for steps that paint all of it.
engine::GameObject* makeStepPanel(engine::World& world, engine::GameObject& canvas,
                                  const std::string& name, const char* title,
                                  std::function<void()> onOk, engine::GameObject** ok,
                                  bool low = false);
// The same, registered on `parts` as `which`; its "Button_ok" hidden when `okHidden`, for the
// manager to show.
engine::GameObject* addStepPanel(engine::World& world, engine::GameObject& canvas,
                                 CraftSceneParts& parts, game::ModePanel which,
                                 const std::string& name, const char* title,
                                 std::function<void()> onOk, bool okHidden, bool low = false);
// The step bar with one icon per step.
void buildStepBar(engine::World& world, engine::GameObject& canvas, CraftSceneParts& parts,
                  const std::vector<game::StateEnum>& steps);
// The pendant manager on the pendant panel of `parts`, filling its list through `parts`.
void addPendantManager(CraftSceneParts& parts);
// The shared panels of the shape (model, decoration, pendants, handle core) wired to a manager.
void buildSharedPanels(engine::World& world, engine::GameObject& canvas, CraftSceneParts& parts,
                       game::ModeManagerBase& mgr);

}  // namespace assets
