#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/EventType.h"

namespace engine {
class Button;
class UiImage;
class World;
}  // namespace engine

namespace assets {

// The ad offer of the glue and dryer steps: a locked pen or dryer that a rewarded video lends for
// this level. Hidden when nothing of that kind is locked, and outside those steps.
class Advertising : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::GameObject> offer;  // the button, shown while there is an offer
  engine::Ref<engine::UiImage> picture;   // the offered decoration's picture

  void awake() override;
  void Init();
  void Hide();
  void OnClick();

 private:
  game::EventType grantEvent_ = game::EventType::AdvertisingGlueOnclick;
  int32_t offeredId_ = -1;
};

// Puts the offer on a craft scene's interface root, above the step panels on the right.
void addAdvertising(engine::World& world, engine::GameObject& canvas);

}  // namespace assets
