/*
 * Animates an emoji bubble in a chain: enabling runs InitAni, which slides the bubble to its home
 * while its picture grows and fades in, and the end of the fade schedules MoveAni after a random
 * pause. The drift then loops until the next InitAni kills it through drift_. ShowSkeletonGraphic
 * stands outside this chain.
 */
#include "game/shop/ExpressionAni.h"

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"
#include "game/shop/PictureAnimation.h"

namespace game {

void ExpressionAni::onEnable() {
  InitAni();
}

void ExpressionAni::InitAni() {
  engine::Transform& t = transform();
  // Every showing pops out from the same place, not from where the last drift left it.
  if (!homed_) {
    home_ = t.localPosition();
    homed_ = true;
  }
  // The endless drift writes the same local position as the slide below, so it has to stop first.
  if (drift_) drift_->kill();
  t.setLocalPosition(glm::vec3(0.0f));
  engine::transformTweens::localMove(t, home_, 0.5f)->setEase(engine::Ease::Linear);
  engine::UiImage* picture = image.get();
  // Without a picture the bubble still slides home, but no fade ends, so nothing here starts the
  // drift.
  if (!picture) return;
  picture->transform().setLocalScale(glm::vec3(0.0f));
  engine::transformTweens::scale(picture->transform(), glm::vec3(1.0f), 1.0f)
      ->setEase(engine::Ease::OutBack);
  glm::vec4 target = picture->color;
  target.a = 1.0f;
  auto fade =
      engine::tweens().to<glm::vec4>([picture] { return picture->color; },
                                     [picture](glm::vec4 c) { picture->color = c; }, target, 1.0f);
  fade->setTarget(picture, picture->life());
  fade->setEase(engine::Ease::Linear);
  // The fade is bound to the picture's life, not this component's, hence the check before `this`
  // is used.
  fade->onComplete([this, alive = engine::Ref<ExpressionAni>(this)] {
    if (!alive) return;
    world().after(life(), engine::random().range(0.2f, 1.5f), [this] { MoveAni(); });
  });
}

void ExpressionAni::MoveAni() {
  engine::Transform& t = transform();
  const glm::vec3 p = t.localPosition();
  const float a = amplitude, b = amplitude2;
  // Each leg ends at an offset from p, where the drift began, not from the previous stop. With
  // amplitudes 10 and 20 the stops are (-10, 10), (20, -20), (0, 20) and (-20, -20) around p.
  auto leg = [&t](glm::vec3 to) {
    auto move = engine::transformTweens::localMove(t, to, 1.0f);
    move->setEase(engine::Ease::Linear);
    return move;
  };
  auto path = engine::tweens().sequence();
  path->setTarget(&t, gameObject().life());
  path->append(leg(p + glm::vec3(-a, a, 0.0f)));
  path->append(leg(p + glm::vec3(b, -b, 0.0f)));
  path->append(leg(p + glm::vec3(0.0f, b, 0.0f)));
  path->append(leg(p + glm::vec3(-b, -b, 0.0f)));
  path->setLoops(-1, engine::LoopType::Yoyo);
  drift_ = path;
}

float ExpressionAni::ShowSkeletonGraphic() {
  PictureAnimation* animation = skeletonGraphic.get();
  if (!animation) return 0.0f;
  animation->gameObject().SetActive(true);
  animation->Play("animation", false);
  const float length = animation->period;
  world().after(life(), length, [ref = engine::Ref<PictureAnimation>(animation)] {
    if (ref) ref->gameObject().SetActive(false);
  });
  return length;
}

}  // namespace game
