#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Ref.h"
#include "game/modes/ModeManagerBase.h"
#include "game/modes/moban/MobanTools.h"

namespace game {

// The pattern colouring mode of scene "paint_moban": the model, a random stencil set sprayed
// sheet by sheet, then the shared decoration, pendant and handle-core steps.
class moban_Paint_Mgr : public ModeManagerBase {
 public:
  moban_Paint_Mgr();
  static moban_Paint_Mgr* Instance() { return instance_.get(); }

  static constexpr glm::vec3 kPhoneTemplateOri{0.0f, -0.0044f, 0.002f};
  static constexpr glm::vec3 kFlatTemplateOri{0.0f, 0.0885f, -0.0028f};
  static constexpr glm::vec3 kHandleTemplateOri{0.0f, 0.0f, 0.0008f};

  MobanTools* tools = nullptr;  // set by the scene builder with `scene`
  // The stencil set's local position under the model, by model kind.
  glm::vec3 phoneTemplateOri = kPhoneTemplateOri;
  glm::vec3 flatTemplateOri = kFlatTemplateOri;
  glm::vec3 handleTemplateOri = kHandleTemplateOri;
  engine::Ref<SidePlane> cur_mobanItem;
  const char* gameModelPath = "moban";
  bool isRun = true;

  void awake() override;
  void onDestroy() override;

  void Paint();
  void CreateTemplate();
  void SelectColor(int id);
  void PaintButton();
  void OK_PaintPanel();
  // Where stencil set `set` goes under model `model` of a kind; a handle's is added to the
  // staged grip's own position.
  glm::vec3 TemplateOri(ModelKind kind, int model, int set) const;

 protected:
  void create() override;
  void startMainSteps() override { Paint(); }
  void onDecorationStart() override;

 private:
  inline static engine::Ref<moban_Paint_Mgr> instance_;
};

}  // namespace game
