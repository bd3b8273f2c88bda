/*
 * Turns a held pointer into bubble presses. On start each child of bubbleParent is paired by index
 * with a hidden pressed-in object; update then tracks the pointer, casts a ray and calls
 * paopaoItem::OnMouseOver, which comes back through Instance to PressPaoPao. A press hides the
 * bubble and shows its partner, and a full set is swapped back. Nothing can be pressed until the
 * owner sets canPress and opens the colliders.
 */
#include "game/modes/paopao/paopaoCaseItem.h"

#include <algorithm>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/modes/paopao/paopaoItem.h"

namespace game {

void paopaoCaseItem::awake() {
  instance_ = this;
}

void paopaoCaseItem::onDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void paopaoCaseItem::start() {
  instance_ = this;
  setUpBubbles();
}

void paopaoCaseItem::setUpBubbles() {
  bubbleList.clear();
  bubbleEffectList.clear();
  if (!bubbleParent) {
    engine::logWarn("paopaoCaseItem: {} has no bubbles", gameObject().name());
    bsCount = 0;
    return;
  }
  const auto& children = bubbleParent->transform().children();
  bsCount = static_cast<int>(children.size());
  for (int i = 0; i < bsCount; ++i) {
    engine::GameObject& bubble = children[i]->gameObject();
    bubbleList.emplace_back(&bubble);
    auto* item = bubble.GetComponent<paopaoItem>();
    if (!item) item = bubble.AddComponent<paopaoItem>();
    item->sbIndex = i;
    // Bubbles cannot be hit during spraying and drying; OpenAllCollider switches them on for the
    // pressing.
    if (auto* c = bubble.GetComponent<engine::Collider>()) c->setEnabled(false);
    engine::GameObject* pressed =
        pressedPrefab.empty() ? nullptr : world().Instantiate(pressedPrefab, &transform());
    if (pressed) {
      pressed->transform().setPosition(bubble.transform().position());
      pressed->transform().setRotation(bubble.transform().rotation());
      pressed->SetActive(false);
    }
    // A null is stored too, because PressPaoPao uses one index for both lists; leaving it out
    // would shift the later entries.
    bubbleEffectList.emplace_back(pressed);
  }
}

void paopaoCaseItem::update() {
  if (!canPress) return;
  const engine::Input& input = world().input();
  const bool touched = !input.touches().empty();
  if (input.GetMouseButtonDown(0) ||
      (touched && input.touches().front().phase == engine::TouchPhase::Began))
    isDown = true;
  if (input.GetMouseButtonUp(0) ||
      (touched && input.touches().front().phase == engine::TouchPhase::Ended))
    isDown = false;
  // Tested before this frame's press, so a full set stays in until the next update. Clearing
  // isDown asks for a new press; otherwise the pointer still held would push in the bubble beneath
  // it at once.
  if (bsCount > 0 && sum_PressPaoPao == bsCount) {
    engine::logInfo("paopaoCaseItem: all {} bubbles pop back", bsCount);
    sum_PressPaoPao = 0;
    UpAllPaoPao();
    isDown = false;
  }
  idleHint();
  if (!isDown) return;
  if (paopaoItem* bubble = bubbleUnderPointer()) bubble->OnMouseOver();
}

// Adds up the time since the last press and shows the hint at timeoutDuration. isTips keeps it
// from being shown again until PressPaoPao clears the flag.
void paopaoCaseItem::idleHint() {
  currentTime += world().time().deltaTime;
  if (currentTime < timeoutDuration) return;
  currentTime = 0.0f;
  if (isTips) return;
  isTips = true;
  if (showPressHint) showPressHint(true);
}

paopaoItem* paopaoCaseItem::bubbleUnderPointer() const {
  engine::CameraComponent* cam = engine::CameraComponent::main(world());
  if (!cam) return nullptr;
  const engine::Input& input = world().input();
  const glm::vec2 point =
      input.touches().empty() ? input.mousePosition() : input.touches().front().position;
  const auto hit = engine::PhysicsScene::of(world()).Raycast(
      cam->ScreenPointToRay(point), {engine::kUnlimited, bubbleLayerMask, false});
  return hit && hit->gameObject ? hit->gameObject->GetComponent<paopaoItem>() : nullptr;
}

void paopaoCaseItem::PressPaoPao(int index) {
  // A pressed bubble is inactive, so sliding over it again is ignored and it counts once per
  // cycle.
  if (index < 0 || index >= bsCount || !bubbleList[index] || !bubbleList[index]->activeSelf())
    return;
  currentTime = 0.0f;
  isTips = false;
  if (showPressHint) showPressHint(false);
  if (playBubble) playBubble();
  ++sum_PressPaoPao;
  if (sum_PressPaoPao >= ConfirmThreshold()) confirmReached_ = true;
  if (engine::GameObject* pressed = bubbleEffectList[index].get()) pressed->SetActive(true);
  bubbleList[index]->SetActive(false);
}

void paopaoCaseItem::UpAllPaoPao() {
  for (auto& bubble : bubbleList)
    if (bubble) bubble->SetActive(true);
  for (auto& pressed : bubbleEffectList)
    if (pressed) pressed->SetActive(false);
}

void paopaoCaseItem::setColliders(bool on) {
  for (auto& bubble : bubbleList)
    if (auto* c = bubble ? bubble->GetComponent<engine::Collider>() : nullptr) c->setEnabled(on);
}

void paopaoCaseItem::OpenAllCollider() {
  setColliders(true);
}

void paopaoCaseItem::CloseAllCollider() {
  // Once canPress is off, update returns before idleHint, so a hint still showing has to be taken
  // away here.
  canPress = false;
  if (showPressHint) showPressHint(false);
  setColliders(false);
}

void paopaoCaseItem::ReplaceMaterial(const engine::Material& material) {
  if (meshRenderer) meshRenderer->material = material;
  // Both lists get the material, hidden objects included, so a bubble keeps the same look when it
  // goes in or pops back.
  for (const auto* list : {&bubbleList, &bubbleEffectList})
    for (const auto& bubble : *list)
      if (auto* r = bubble ? bubble->GetComponent<engine::MeshRenderer>() : nullptr)
        r->material = material;
}

int paopaoCaseItem::ConfirmThreshold() const {
  // A case with 10 bubbles needs 4 presses, one with 3 needs all 3.
  return std::min(4, bsCount);
}

}  // namespace game
