#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CameraComponent;
}

namespace game {

class CaseAni_ctr;

// The second cleaning scene: the dirty case is brought to the water gun and every dirt piece the
// gun points at flies off; when none is left the finish button leads back to the shop.
class Dirty_ctr : public engine::Component {
 public:
  static constexpr int kDirtLayer = 17;
  static constexpr float kRayLength = 1000.0f;

  engine::Ref<engine::CameraComponent> cam;
  uint32_t layerMask = 1u << kDirtLayer;
  engine::Ref<engine::GameObject> gameButton;       // content
  engine::Ref<engine::GameObject> targetTransform;  // content: where the case is held
  std::string modelFolder;                          // content: models of the current kind
  std::vector<std::string> list_chuiFengJi;         // dryer templates, by shop id
  engine::Ref<engine::GameObject> phone, waterGun;
  engine::Ref<CaseAni_ctr> caseAni_ctr;
  int dirty_num = 4;
  // Scene services; empty ones do nothing.
  std::function<void()> interstitial;

  void start() override;
  void update() override;
  // The finish button.
  void Game();

  // The model shown for a dirty phone: the one before it, model 1 for phone 0, checked against
  // the models there are.
  static int modelFor(int cleanPhoneIndex, int modelCount);

 private:
  void arrive();
  void CreateWaterGun();
  void allClean();
  void fieldOfView(float to, std::function<void()> done);
  bool finished_ = false;
};

}  // namespace game
