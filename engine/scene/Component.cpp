/*
 * Tracks whether a component is live, meaning enabled, not destroyed and on an object active in
 * the hierarchy, and runs onEnable or onDisable when that changes. syncLive() compares these
 * conditions with live_; coroutines are tied to routineLife_, which is replaced to stop them.
 */
#include "engine/scene/Component.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Routine.h"
#include "engine/scene/TypeName.h"
#include "engine/scene/World.h"

namespace engine {

void logHookFailure(const Component& component, std::string_view hook, std::string_view what) {
  logError("{} of {} on '{}' threw: {}", hook, component.typeName(), component.name(), what);
}

Transform& Component::transform() const {
  return gameObject_->transform();
}

World& Component::world() const {
  return gameObject_->world();
}

const std::string& Component::name() const {
  return gameObject_->name();
}

std::string Component::typeName() const {
  return readableTypeName(typeid(*this));
}

bool Component::isActiveAndEnabled() const {
  return live_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  syncLive();
}

void Component::syncLive() {
  const bool live = enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
  if (live == live_) return;
  // live_ is set before the hook runs, so a hook that calls setEnabled() re-enters syncLive() with
  // the new state in place and still gets the opposite hook.
  live_ = live;
  if (live) {
    guardedHook(*this, "onEnable", [this] { onEnable(); });
  } else {
    routineLife_ = std::make_unique<Lifetime>();  // running coroutines stop here
    guardedHook(*this, "onDisable", [this] { onDisable(); });
  }
}

void Component::StartCoroutine(Routine routine) {
  // Awake runs before onEnable, so test the conditions rather than live_.
  if (!enabled_ || destroyed_ || !gameObject_->activeInHierarchy()) {
    logWarn("StartCoroutine: {} on '{}' is not active and enabled; routine not started", typeName(),
            name());
    return;
  }
  world().StartCoroutine(routineLife(), std::move(routine));
}

void Component::StopAllCoroutines() {
  // Only routines already started stop; live_ is untouched, so new ones can start right away.
  routineLife_ = std::make_unique<Lifetime>();
}

}  // namespace engine
