#include "game/shop/Dissolve.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Dissolve::onEnable() {
  // Every showing covers the text again; the reveal starts once the line's length is known,
  // which its bubble sets after activating it.
  if (widths_.size() != rectTransforms.size()) {
    baseDuration_ = duration;
    widths_.clear();
    for (const auto& rect : rectTransforms) widths_.push_back(rect ? rect->sizeDelta.x : 0.0f);
  }
  for (size_t i = 0; i < rectTransforms.size(); ++i)
    if (rectTransforms[i]) rectTransforms[i]->sizeDelta.x = widths_[i];
  if (tween_) tween_->kill();
  curIndex = 0;
  pending_ = true;
}

void Dissolve::update() {
  if (!pending_) return;
  pending_ = false;
  // A line without a clip reveals at the content's pace, not at the last line's.
  duration = Duration > 0.0f ? Duration / 3.0f : baseDuration_;
  next();
}

void Dissolve::next() {
  if (curIndex >= static_cast<int>(rectTransforms.size())) return;
  engine::RectTransform* rect = rectTransforms[curIndex].get();
  if (!rect) {
    ++curIndex;
    return next();
  }
  auto width =
      engine::tweens().to<float>([rect] { return rect->sizeDelta.x; },
                                 [rect](float w) { rect->sizeDelta.x = w; }, 0.0f, duration);
  width->setTarget(rect, rect->life());
  width->setEase(engine::Ease::Linear);
  width->onComplete([this, alive = engine::Ref<Dissolve>(this)] {
    if (!alive) return;
    ++curIndex;
    next();
  });
  tween_ = width;
}

}  // namespace game
