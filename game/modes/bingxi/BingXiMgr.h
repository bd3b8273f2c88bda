#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
}

namespace game {

class Deformation_Custom;

// A small stand-alone acrylic controller with handlers for buttons: choose a case, choose a
// colour, and spread its blob with the progress on a slider.
class BingXiMgr : public engine::Component {
 public:
  static constexpr float kDone = 0.8f;          // spread share that ends the spreading
  static constexpr float kSliderScale = 1.25f;  // the slider is full at kDone

  static BingXiMgr* Instance() { return instance_.get(); }

  engine::Ref<Deformation_Custom> bingxiCtr;
  engine::Ref<engine::Slider> slider_Percent;  // content
  float percent_slider = 0.0f;
  std::vector<std::string> list_bingxiCase;  // content: case templates, child 1 the blob
  engine::Ref<engine::GameObject> bingxiCase, bingxi;
  engine::Material mat_bingxi{"transparent"};  // content
  std::vector<glm::vec4> list_color;           // content

  void awake() override;
  void onDestroy() override;
  void update() override;

  void ChooseBingXiCase(int i);
  void ChooseBingXiColor(int i);

 private:
  inline static engine::Ref<BingXiMgr> instance_;
};

}  // namespace game
