/*
 * Moves one coin's picture in two steps started from outside: FlyCoinOne throws it to a random
 * spot near its start, and FlyCoinTwo sends it to the point localTarget works out while fading it.
 * Arrival runs on its own timer rather than on the tween, so a coin without a picture or target
 * still reports in and is destroyed.
 */
#include "game/shop/FlyControl.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "game/content/SoundEnum.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

using namespace engine::transformTweens;

// Maps the element's local origin to the screen, where elements under different parents can be
// compared.
glm::vec2 screenPivot(const engine::RectTransform& rect) {
  return rect.frame().toScreen({0.0f, 0.0f});
}

}  // namespace

void FlyControl::FlyCoinOne() {
  if (!coin) {
    engine::logWarn("FlyControl: coin {} has no picture to move", name());
    return;
  }
  engine::Transform& picture = coin->transform();
  startpos = picture.localPosition();
  const int rx = engine::random().range(-100, 150), ry = engine::random().range(50, 150);
  // The divisions below are in whole numbers: with q at 5, an rx of 104 and an ry of 77 become 20
  // and 15.
  const int q = isAuction && !isMiddle ? 5 : 1;  // auction coins scatter in a smaller space
  vec1 = startpos + glm::vec3(rx / q, ry / q, 0.0f);
  localMove(picture, vec1, kBurstTime);
}

glm::vec3 FlyControl::localTarget(engine::GameObject& target) const {
  engine::Transform& picture = coin->transform();
  auto* from = coin->GetComponent<engine::RectTransform>();
  auto* to = target.GetComponent<engine::RectTransform>();
  const engine::RectTransform* parent = from ? from->parentRect() : nullptr;
  if (!from || !to || !parent || !parent->frame().visible()) {
    // Outside an interface the target's world position is where the coin goes.
    const engine::Transform* up = picture.parent();
    // localMove works in the parent's space, so the world point is converted into it; without a
    // parent, local and world positions are the same.
    return up ? glm::vec3(up->worldToLocalMatrix() * glm::vec4(target.transform().position(), 1.0f))
              : target.transform().position();
  }
  // Dividing by the parent's scale turns a screen distance into local units: at scale 2, a target
  // 300 to the right is 150 away.
  const glm::vec2 delta = (screenPivot(*to) - screenPivot(*from)) / parent->frame().scale;
  return picture.localPosition() + glm::vec3(delta, 0.0f);
}

void FlyControl::FlyCoinTwo(engine::GameObject* targetPos) {
  if (!coin || !targetPos) {
    engine::logWarn("FlyControl: coin {} has {}; it arrives where it is", name(),
                    coin ? "no target" : "no picture");
  } else {
    endpos = localTarget(*targetPos);
    localMove(coin->transform(), endpos, kFlightTime);
    if (auto* image = coin->GetComponent<engine::UiImage>()) {
      engine::Ref<engine::UiImage> faded(image);
      engine::tweens()
          .to<float>([faded] { return faded ? faded->color.a : 0.0f; },
                     [faded](float a) {
                       if (faded) faded->color.a = a;
                     },
                     0.0f, kFadeTime)
          ->setDelay(kFadeDelay)
          .setTarget(image, image->life());
    }
  }
  // 0.61 s falls just after the flight (0.6 s) and the fade (0.3 s delay plus 0.3 s), so both can
  // finish before the coin is destroyed.
  world().after(life(), kArrival, [this] {
    playShopSound(SoundEnum::Coin);
    if (onArrive) onArrive();
    world().Destroy(&gameObject());
  });
}

}  // namespace game
