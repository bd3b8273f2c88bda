/*
 * Plays keyframed clips on a character built of rigid child objects. Play selects a clip, bind
 * ties its tracks to parts, pose writes the sampled keys on top of each part's rest pose, and
 * fireEvents reports the clip times just passed. update then repeats the last two steps each
 * frame. An event may call Play again, so code that runs after fireEvents must check that the clip
 * is still the same.
 */
#include "game/shop/RoleAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/shop/AnimationEvent.h"

namespace game {
namespace {

// Depth first, so with duplicate names the first match in child order wins; the root itself is not
// tested.
engine::Transform* findDeep(engine::Transform& root, const std::string& name) {
  for (engine::Transform* child : root.children()) {
    if (child->gameObject().name() == name) return child;
    if (engine::Transform* found = findDeep(*child, name)) return found;
  }
  return nullptr;
}

// Keys are eased in and out, so a limb slows at each end of its swing.
PartKey sample(const std::vector<PartKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // The two checks above leave t strictly between the first and last key, so `next` is neither the
  // first key nor the end and `next - 1` is valid.
  auto next = std::ranges::upper_bound(keys, t, {}, &PartKey::time);
  const PartKey& b = *next;
  const PartKey& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  // Smoothstep: with keys at 0 and 2, t = 0.5 gives u = 0.25, eased to 0.156, so a turn from 0 to
  // 40 degrees stands at 6.25.
  u = u * u * (3.0f - 2.0f * u);
  return {t, glm::mix(a.euler, b.euler, u), glm::mix(a.offset, b.offset, u)};
}

}  // namespace

// The result points into the shared clip list, so clip_ stays valid only as long as that list
// does.
const AnimationClip* RoleAnimator::find(std::string_view state) const {
  if (!clips) return nullptr;
  auto it = std::ranges::find(*clips, state, &AnimationClip::state);
  return it == clips->end() ? nullptr : &*it;
}

bool RoleAnimator::Play(std::string_view state) {
  const AnimationClip* clip = find(state);
  // An unknown state leaves the current clip running untouched.
  if (!clip) {
    engine::logWarn("RoleAnimator: {} has no state \"{}\"", gameObject().name(), state);
    return false;
  }
  clip_ = clip;
  state_ = clip->state;
  if (auto it = faces.find(clip->face); face && it != faces.end())
    face->material.properties.setTexture(engine::kBaseMap, it->second);
  time_ = 0.0f;
  bind();
  pose();
  // The range leaves out its start, so -1 is needed for events at time 0 to fire. This comes last
  // because an event may call Play again.
  fireEvents(-1.0f, 0.0f);
  return true;
}

int RoleAnimator::part(const std::string& name) {
  auto it = std::ranges::find(parts_, name, &std::pair<std::string, Part>::first);
  if (it != parts_.end()) return static_cast<int>(it - parts_.begin());
  engine::Transform* found = findDeep(transform(), name);
  Part p;
  // The rest pose is read on first use, before pose() has moved the part. A name that is not found
  // is stored too, with no object, so the tree is searched once per name.
  if (found) p = {&found->gameObject(), found->localPosition(), found->localRotation()};
  parts_.emplace_back(name, p);
  return static_cast<int>(parts_.size()) - 1;
}

void RoleAnimator::bind() {
  // Tracks find their parts once per state; parts an earlier state moved and this one does not
  // key go back to their rest pose.
  bound_.clear();
  shifts_.clear();
  for (const PartTrack& track : clip_->tracks) {
    // Indices are kept rather than pointers because part() may grow parts_ and move its elements.
    bound_.push_back(part(track.part));
    shifts_.push_back(std::ranges::any_of(
        track.keys, [](const PartKey& k) { return k.offset != glm::vec3(0.0f); }));
    // A part this state only turns stands where it rests, whatever the last state did.
    if (Part& p = parts_[bound_.back()].second; p.object && !shifts_.back())
      p.object->transform().setLocalPosition(p.restPosition);
  }
  for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
    Part& p = parts_[i].second;
    if (!p.object || std::ranges::find(bound_, i) != bound_.end()) continue;
    p.object->transform().setLocalPosition(p.restPosition);
    p.object->transform().setLocalRotation(p.restRotation);
  }
}

void RoleAnimator::pose() {
  for (size_t i = 0; i < bound_.size(); ++i) {
    const Part& p = parts_[bound_[i]].second;
    if (!p.object) continue;
    const PartKey key = sample(clip_->tracks[i].keys, time_);
    engine::Transform& t = p.object->transform();
    if (shifts_[i]) t.setLocalPosition(p.restPosition + key.offset);
    // The key's turn is applied within the rest orientation, so zero angles give exactly the rest
    // pose.
    t.setLocalRotation(p.restRotation * glm::quat(glm::radians(key.euler)));
  }
}

void RoleAnimator::fireEvents(float from, float to) {
  if (!clip_ || std::ranges::none_of(clip_->events, [&](const ClipEvent& e) {
        return e.time > from && e.time <= to;
      }))
    return;
  AnimationEvent* receiver = GetComponent<AnimationEvent>();
  if (!receiver) return;
  // A copy: an event may switch the state and with it the clip.
  const std::vector<ClipEvent> events = clip_->events;
  // The range was passed by value, so the rest of this clip's due events still fire after one of
  // them switches the state.
  for (const ClipEvent& e : events)
    if (e.time > from && e.time <= to) receiver->Call(e.function);
}

void RoleAnimator::start() {
  // A state played before start is kept.
  if (!clip_ && !defaultState.empty() && hasState(defaultState)) Play(defaultState);
}

void RoleAnimator::update() {
  if (!clip_) return;
  const AnimationClip* playing = clip_;
  // The lower limit keeps fmod below from dividing by zero for a clip of no length.
  const float length = std::max(playing->length, 1e-3f);
  float from = time_;
  time_ += world().time().deltaTime;
  if (time_ >= length && playing->loop) {
    // The tail fires before the wrap: with length 1, going from 0.9 to 1.1 fires (0.9, 1], then
    // time becomes 0.1 and the call below fires from time 0 up to 0.1.
    fireEvents(from, length);
    if (clip_ != playing) return;
    time_ = std::fmod(time_, length);
    from = -1.0f;
  } else if (time_ > length) {
    // A clip that does not loop holds its last pose; from the next frame on the range is empty, so
    // its end events do not repeat.
    time_ = length;
  }
  fireEvents(from, time_);
  // After a switch Play has already posed the new clip.
  if (clip_ == playing) pose();
}

}  // namespace game
