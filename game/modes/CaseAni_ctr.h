#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/modes/ModelKind.h"

namespace game {

// The stage controller on the root of every blank model: it alone moves the model and the craft
// camera (intro, working pose, presentation, victory spin, dye-cup moves), switches the model's
// layer objects, turns the model by a horizontal drag and bursts stars. The template builder places
// the root before adding this component and sets the fields marked "content" after it.
class CaseAni_ctr : public engine::Component {
 public:
  glm::vec3 ori_pos{0.0f};
  float ani1_Time = 0.5f;
  float ani2_Time = 0.5f;
  float ani3_Time = 1.0f;
  float start_time = 2.0f;
  engine::Ref<engine::CameraComponent> cam;
  float finealY = 1.6364f;
  float lastAniTime = 1.0f;
  float toShuicaiTime = 2.0f;
  float toShuiCaiUpTime = 2.0f;
  float ranseTime = 2.0f;
  bool isSlide = false;
  float rotationSpeed = 180.0f;
  glm::vec3 cameraUpTarget{0.0f};    // content
  glm::vec2 watercolorOffset{1.0f};  // content; read by the watercolour mode as the tiling
  glm::vec2 watercolorScale{0.0f};   // content; read by the watercolour mode as the offset
  glm::vec3 flatTarget{1.643f, 1.68f, 2.2339f};
  glm::vec3 handleCameraOrigin{1.663f, 1.795f, 2.716f};
  glm::vec3 handleCamera{1.663f, 1.98f, 2.3339f};
  glm::vec3 flatOrigin{1.643f, 1.4124f, 2.289f};
  // Content: the model's parts. Every one but model, mesh and spark may be missing.
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::GameObject> modelPlane;
  engine::Ref<engine::MeshRenderer> mesh;
  engine::Ref<engine::GameObject> core;
  engine::Ref<engine::GameObject> glue;
  engine::Ref<engine::GameObject> propylene;
  engine::Ref<engine::GameObject> blot;
  engine::Ref<engine::MeshRenderer> handleCoreMaterials;
  engine::Ref<engine::GameObject> mark;
  engine::Ref<engine::GameObject> clean2;
  std::string spark;  // template path of the star burst
  engine::Ref<engine::GameObject> sparkOver;
  glm::vec3 originPos{0.0f};
  glm::vec3 newPos{0.0f};
  bool isCanSlider = false;
  engine::Ref<engine::GameObject> lastCore;

  // The renderer of the handle core keeps its own material copy, so this touches this model only.
  engine::Material* handleCoreMaterial() const;

  engine::SequencePtr StartAni();
  void CamStartAni();
  void ToPaintPos();
  void CamToPaintPos();
  void SetCamStart();
  void OffCamStart();
  engine::SequencePtr ToLastPosAni();
  engine::SequencePtr RotateBySelf();
  engine::SequencePtr CaseToBeiZiUp();
  engine::SequencePtr RanSeAni();
  engine::SequencePtr WatercolorAni();
  engine::SequencePtr RotateCamToShuiCaiPos();

  void ShowGlue(bool show) { setActive(glue, show); }
  void ShowPropylene(bool show) { setActive(propylene, show); }
  void ShowMark(bool show) { setActive(mark, show); }
  void ShowBlot(bool show) { setActive(blot, show); }
  void ShowCore(bool show) { setActive(core, show); }
  void ShowModelPlane();
  int ShowClean2();
  void ToggleMaterial(const engine::Material& material);
  void SwitchHandleCoreMa(int index);
  // The same with the core textures of handle model `group` (the model on the stage).
  void SwitchHandleCoreMa(int index, int32_t group);
  // The acrylic film's deformation component (its type comes with the film's painter).
  template <class Deformation>
  Deformation* GetPropyleneScript() const {
    return propylene ? propylene->GetComponent<Deformation>() : nullptr;
  }
  template <class Deformation>
  void TurnOffPropylene() {
    if (Deformation* d = GetPropyleneScript<Deformation>()) d->setEnabled(false);
  }
  engine::Material* GetPropyleneMaterial() const;
  glm::vec3 GetModelScale() const;
  // Shows the star burst for a second.
  void ShowStars();

  void onEnable() override;
  void update() override;

 private:
  static void setActive(const engine::Ref<engine::GameObject>& object, bool active);
  // Runs once, the first time the model is live: prototypes kept inactive never move the camera.
  void create();
  void turnByDrag();
  void developerKeys();
  bool pointerOverInterface();
  void setCoreTexture(int32_t group, int i);
  bool handleCameraPlaced(const glm::vec3& camera) const;

  ModelKind kind_ = ModelKind::Phone;
  bool created_ = false;
  std::shared_ptr<engine::Image> coreTexture_;  // the handle core's picture, owned by this model
};

}  // namespace game
