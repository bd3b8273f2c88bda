/*
 * Shows the next reward's picture on the chest and plays a repeating wiggle on its transform. The
 * picture follows RewardController through the SwitchReward event, while AniStart and AniStop
 * control the wiggle separately.
 */
#include "game/shop/TreasureAnimation.h"

#include "engine/scene/TransformTweens.h"
#include "game/core/EventCenter.h"
#include "game/shop/RewardController.h"

namespace game {

namespace tt = engine::transformTweens;

void TreasureAnimation::start() {
  if (!image) image = GetComponent<engine::UiImage>();
  RewardController& rewards = *RewardController::Instance();
  // Asks for a preview when none has been chosen yet, so that SetSprite has a picture to show.
  if (!rewards.CurRewardSprite.texture) rewards.GetRewardSprite(false);
  // Read before SetSprite, which computes both sides from it.
  if (auto* rect = image ? image->rectTransform() : nullptr) height = rect->sizeDelta.y;
  SetSprite();
  EventCenter::AddListener(EventType::SwitchReward, life(), CallBack<>([this] { SetSprite(); }));
}

void TreasureAnimation::SetSprite() {
  if (!image) return;
  const RewardController& rewards = *RewardController::Instance();
  const engine::Sprite& sprite = rewards.CurRewardSprite;
  image->sprite = sprite;
  auto* rect = image->rectTransform();
  // Without a positive height there is no aspect to keep, so the old size stays. At height 200, a
  // 300 by 150 picture becomes 400 by 200.
  if (!rect || sprite.rect.h <= 0) return;
  rect->sizeDelta = {height * sprite.rect.w / sprite.rect.h, height};
}

void TreasureAnimation::AniStart() {
  // Starting from the rest pose keeps a second call from stacking two sequences.
  AniStop();
  engine::Transform& t = transform();
  auto linearScale = [&t](float to) {
    auto tween = tt::scale(t, glm::vec3(to), 0.5f);
    tween->setEase(engine::Ease::Linear);
    return tween;
  };
  sequence_ = engine::tweens().sequence();
  sequence_->append(linearScale(1.4f));
  // The legs go to 15, 0, 15 and 0 degrees, so the chest is upright before it shrinks. One round
  // takes 0.5 + 0.8 + 0.5 + 2.0 = 3.8 seconds.
  for (int leg = 0; leg < 4; ++leg)
    sequence_->append(tt::rotate(t, {0.0f, 0.0f, leg % 2 == 0 ? 15.0f : 0.0f}, 0.2f, true));
  sequence_->append(linearScale(1.0f));
  sequence_->appendInterval(2.0f);
  sequence_->setLoops(-1, engine::LoopType::Restart);
  sequence_->setTarget(&t, gameObject().life());
}

void TreasureAnimation::AniStop() {
  if (sequence_) sequence_->kill();
  sequence_ = nullptr;
  // The sequence may be stopped in mid-leg, so the pose is reset by hand.
  transform().setLocalScale(glm::vec3(1.0f));
  transform().setLocalEulerAngles(glm::vec3(0.0f));
}

}  // namespace game
