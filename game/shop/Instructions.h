#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// The tutorial hand: a pointer that circles, or a hand that taps, over the spot the player should
// touch next. Every pointer and animation made stays listed for the process; PutOffInstruction
// removes them all.
class Instructions : public engine::MonoSingletonDontDestroy<Instructions> {
 public:
  std::string instructionPrefab;  // editor: template path of the circling pointer
  std::string
      instructionPrefab2;  // editor: template path of the tapping pointer (first child: hand)
  engine::Ref<engine::GameObject> instruction;
  engine::Ref<engine::GameObject> instruction2;
  std::vector<engine::Ref<engine::GameObject>> instructionList;
  engine::TweenPtr myTweener;
  std::vector<engine::TweenPtr> tweenerList;
  engine::Ref<engine::RectTransform> uiElement;
  glm::vec2 centerPoint{0.0f};
  float radius = 100.0f;
  float duration = 1.5f;

  // The pointer instance, or nullptr when its template is missing.
  engine::GameObject* CreateInstruction(glm::vec3 position, engine::Transform* parent,
                                        bool isCircle);
  engine::GameObject* ShowInstruction(glm::vec3 position, engine::Transform* parent, bool isCircle);
  void PutOffInstruction();
  // The tapping hand over the screen centre, during the first play of the mode only.
  engine::GameObject* CreateInstructionClick(glm::vec3 position, engine::Transform* parent);
  // A second tapping hand, unless one is already showing.
  engine::GameObject* CreateInstructionClick2(engine::Transform* parent);
  void OffInstruction2();
  // Circles the pointer of uiElement around where it stands now, one turn per `duration`.
  void DrawCircleLoopAnimation();

 private:
  engine::GameObject* createCircling(glm::vec3 position, engine::Transform* parent);
  engine::GameObject* createTapping(engine::Transform* parent);
  // A tapping pointer whose hand is over the screen centre, 200 units up.
  engine::GameObject* createCentredTap(engine::Transform* parent);
};

// Moves an interface element so that its pivot lands on a screen point (pixels, bottom left).
void placeAtScreenPoint(engine::RectTransform& rect, glm::vec2 screenPoint);

}  // namespace game
