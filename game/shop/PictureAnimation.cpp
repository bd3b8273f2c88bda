/*
 * Plays a scale tween from the resting scale that awake() records; ClearTrack kills it and
 * restores that scale, and Play calls ClearTrack first so that bounces don't add up.
 */
#include "game/shop/PictureAnimation.h"

#include "engine/scene/Ref.h"
#include "engine/scene/TransformTweens.h"

namespace game {

void PictureAnimation::awake() {
  rest_ = transform().localScale();
}

void PictureAnimation::Play(std::string_view animation, bool loop) {
  ClearTrack();
  current_ = animation;
  loop_ = loop;
  // Up and back down is one bounce: two halves of a back-and-forth loop.
  tween_ = engine::transformTweens::scale(transform(), rest_ * (1.0f + amplitude), period * 0.5f);
  // Each half lasts period / 2, so with the defaults two loops make one 0.9 s bounce up to 1.08
  // times rest_.
  tween_->setLoops(loop ? -1 : 2, engine::LoopType::Yoyo);
  if (!loop)
    tween_->onComplete([self = engine::Ref<PictureAnimation>(this)] {
      if (self) self->current_.clear();
    });
}

void PictureAnimation::ClearTrack() {
  if (tween_) tween_->kill();
  tween_.reset();
  current_.clear();
  transform().setLocalScale(rest_);
}

}  // namespace game
