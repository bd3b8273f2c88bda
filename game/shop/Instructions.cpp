#include "game/shop/Instructions.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

void placeAtScreenPoint(engine::RectTransform& rect, glm::vec2 screenPoint) {
  const engine::RectTransform* parent = rect.parentRect();
  const glm::vec2 unit = parent ? parent->frame().scale : rect.frame().scale;
  if (unit.x <= 0.0f || unit.y <= 0.0f) return;  // a collapsed parent has no point to aim at
  const glm::vec2 pivotOnScreen = rect.frame().toScreen({0.0f, 0.0f});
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
    instruction = &children.front()->gameObject();
  }
  instructionList.emplace_back(pointer);
  return pointer;
}

void Instructions::DrawCircleLoopAnimation() {
  engine::RectTransform* rect = uiElement.get();
  if (!rect) return;
  const glm::vec2 centre = centerPoint;
  const glm::vec2 offset = rect->anchoredPosition - centre;
  const float r = radius;
  engine::Ref<engine::RectTransform> target = rect;
  myTweener = engine::tweens().virtualFloat(
      0.0f, glm::two_pi<float>(), duration, [target, centre, offset, r](float a) {
        if (engine::RectTransform* t = target.get())
          t->anchoredPosition = centre + offset + r * glm::vec2(std::cos(a), std::sin(a));
      });
  myTweener->setEase(engine::Ease::Linear)
      .setLoops(-1, engine::LoopType::Restart)
      .setTarget(rect, rect->gameObject().life());
  tweenerList.push_back(myTweener);
}

void Instructions::PutOffInstruction() {
  if (!instruction) return;
  for (const auto& ref : instructionList)
    if (engine::GameObject* pointer = ref.get()) world().Destroy(pointer);
  for (const auto& tween : tweenerList) tween->kill();
}

}  // namespace game
