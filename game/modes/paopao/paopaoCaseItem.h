#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Material;
}  // namespace engine

namespace game {

class paopaoItem;

// The bubbles of one bubble case. While pressing is allowed, a held pointer presses each bubble
// it slides over once; when every bubble is in they all pop back and the pressing goes on.
class paopaoCaseItem : public engine::Component {
 public:
  // The bubble controller of the case on the stage (the last one started).
  static paopaoCaseItem* Instance() { return instance_.get(); }

  engine::Ref<engine::MeshRenderer> meshRenderer;  // editor: the case body
  engine::Ref<engine::GameObject> bubbleParent;    // editor: its children are the bubbles
  std::string pressedPrefab;                       // editor: template of a pressed-in bubble
  uint32_t bubbleLayerMask = 0xffffffffu;          // editor: layers the pointer ray looks at

  std::vector<engine::Ref<engine::GameObject>> bubbleList;
  std::vector<engine::Ref<engine::GameObject>> bubbleEffectList;
  int bsCount = 0;
  int sum_PressPaoPao = 0;
  bool canPress = false;
  bool isDown = false;
  float timeoutDuration = 3.0f;
  float currentTime = 0.0f;
  bool isTips = false;

  // Set by the scene: the bubble sound, and the pressing hint shown or taken away.
  std::function<void()> playBubble;
  std::function<void(bool)> showPressHint;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void PressPaoPao(int index);
  void UpAllPaoPao();
  void OpenAllCollider();
  void CloseAllCollider();
  void ReplaceMaterial(const engine::Material& material);
  // The pressing panel's confirm appears once this many bubbles are in (a case with fewer
  // than four bubbles could otherwise never be confirmed).
  int ConfirmThreshold() const;
  // The threshold was reached in some cycle: the last bubble of a cycle may pop back before a
  // reader of sum_PressPaoPao sees it.
  bool ConfirmReached() const { return confirmReached_ || bsCount == 0; }

 private:
  void setUpBubbles();
  void setColliders(bool on);
  void idleHint();
  // One camera ray through the pointer; the bubble it hits is the one under the pointer.
  paopaoItem* bubbleUnderPointer() const;

  bool confirmReached_ = false;
  inline static engine::Ref<paopaoCaseItem> instance_;
};

}  // namespace game
