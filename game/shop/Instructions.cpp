/*
 * Creates the hand pointers that circle or tap, and takes them down again. Both creation paths add
 * the root of their pointer to instructionList, and the circling path also records its endless
 * tween in tweenerList, so PutOffInstruction can work from these lists. A second hand is kept
 * apart in instruction2 and has its own removal. Placing something on a screen point goes through
 * placeAtScreenPoint.
 */
#include "game/shop/Instructions.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"

namespace game {

void placeAtScreenPoint(engine::RectTransform& rect, glm::vec2 screenPoint) {
  const engine::RectTransform* parent = rect.parentRect();
  const glm::vec2 unit = parent ? parent->frame().scale : rect.frame().scale;
  if (unit.x <= 0.0f || unit.y <= 0.0f) return;  // a collapsed parent has no point to aim at
  const glm::vec2 pivotOnScreen = rect.frame().toScreen({0.0f, 0.0f});
  // The gap is in pixels but anchoredPosition is in the parent's units: at a scale of 2, a gap of
  // 100 pixels moves the element by 50.
  rect.anchoredPosition += (screenPoint - pivotOnScreen) / unit;
}

engine::GameObject* Instructions::CreateInstruction(glm::vec3 position, engine::Transform* parent,
                                                    bool isCircle) {
  return isCircle ? createCircling(position, parent) : createTapping(parent);
}

engine::GameObject* Instructions::ShowInstruction(glm::vec3 position, engine::Transform* parent,
                                                  bool isCircle) {
  return CreateInstruction(position, parent, isCircle);
}

engine::GameObject* Instructions::createCircling(glm::vec3 position, engine::Transform* parent) {
  engine::GameObject* pointer = world().Instantiate(instructionPrefab, parent);
  if (!pointer) return nullptr;
  instruction = pointer;
  instructionList.emplace_back(pointer);
  auto* rect = pointer->GetComponent<engine::RectTransform>();
  if (!rect) {
    engine::logWarn("Instructions: the pointer {} has no rectangle to circle with",
                    pointer->name());
    return pointer;
  }
  // This has to come before DrawCircleLoopAnimation, which takes the current anchoredPosition as
  // the middle of its circle.
  placeAtScreenPoint(*rect, engine::Screen::size() * 0.5f);
  centerPoint = {position.x, position.y};
  uiElement = rect;
  DrawCircleLoopAnimation();
  return pointer;
}

engine::GameObject* Instructions::createTapping(engine::Transform* parent) {
  engine::GameObject* pointer = world().Instantiate(instructionPrefab2, parent);
  if (!pointer) return nullptr;
  pointer->transform().setLocalPosition(glm::vec3(0.0f));
  const auto& children = pointer->transform().children();
  if (children.empty()) {
    engine::logWarn("Instructions: the tapping pointer {} has no hand", pointer->name());
    instruction = pointer;
  } else {
    // instruction refers to the hand, while the list below gets the root, so removal takes the
    // whole pointer and not just its child.
    instruction = &children.front()->gameObject();
  }
  instructionList.emplace_back(pointer);
  return pointer;
}

engine::GameObject* Instructions::createCentredTap(engine::Transform* parent) {
  engine::GameObject* pointer = createTapping(parent);
  if (!pointer || pointer->transform().childCount() == 0) return pointer;
  // Only the hand moves; the root stays at its parent's origin. On a screen of 1080 by 1920 the
  // hand's pivot lands at (540, 1160).
  if (auto* hand =
          pointer->transform().GetChild(0)->gameObject().GetComponent<engine::RectTransform>())
    placeAtScreenPoint(*hand, engine::Screen::size() * 0.5f + glm::vec2(0.0f, 200.0f));
  return pointer;
}

engine::GameObject* Instructions::CreateInstructionClick(glm::vec3, engine::Transform* parent) {
  const GameController& gc = *GameController::Instance();
  if (gc.JudgeFirstPlay(gc.CurGameEnum) > 0) return nullptr;
  return createCentredTap(parent);
}

engine::GameObject* Instructions::CreateInstructionClick2(engine::Transform* parent) {
  auto showing = [](const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
  };
  if (showing(instruction) || showing(instruction2)) return nullptr;
  // createTapping overwrites instruction, so the earlier value is kept here and put back once the
  // second hand exists.
  engine::Ref<engine::GameObject> first = instruction;
  engine::GameObject* pointer = createCentredTap(parent);
  // The second hand is not the tutorial pointer that any touch takes away.
  instruction = first;
  instruction2 = pointer;
  return pointer;
}

void Instructions::OffInstruction2() {
  if (engine::GameObject* pointer = instruction2.get()) world().Destroy(pointer);
  instruction2 = nullptr;
}

void Instructions::DrawCircleLoopAnimation() {
  engine::RectTransform* rect = uiElement.get();
  if (!rect) return;
  const glm::vec2 centre = centerPoint;
  // centre + offset gives the starting anchoredPosition again, so the circle runs around that
  // point and begins one radius to its right, at angle 0.
  const glm::vec2 offset = rect->anchoredPosition - centre;
  const float r = radius;
  engine::Ref<engine::RectTransform> target = rect;
  myTweener = engine::tweens().virtualFloat(
      0.0f, glm::two_pi<float>(), duration, [target, centre, offset, r](float a) {
        if (engine::RectTransform* t = target.get())
          t->anchoredPosition = centre + offset + r * glm::vec2(std::cos(a), std::sin(a));
      });
  // A full turn ends where angle 0 starts, so restarting the loop at constant speed shows no jump.
  myTweener->setEase(engine::Ease::Linear)
      .setLoops(-1, engine::LoopType::Restart)
      .setTarget(rect, rect->gameObject().life());
  tweenerList.push_back(myTweener);
}

void Instructions::PutOffInstruction() {
  // Without a live instruction nothing is removed, so a second hand shown on its own is left to
  // OffInstruction2.
  if (!instruction) return;
  // The lists are not emptied here, so a later call meets old entries again; the check on get()
  // skips pointers that are already gone.
  for (const auto& ref : instructionList)
    if (engine::GameObject* pointer = ref.get()) world().Destroy(pointer);
  for (const auto& tween : tweenerList) tween->kill();
}

}  // namespace game
