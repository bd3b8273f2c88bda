#pragma once

#include <exception>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

void logHookFailure(const Component& component, std::string_view hook, std::string_view what);

// Runs one hook of a component; an exception is logged with the hook, the component type and
// the object name, and goes no further.
template <class F>
void guardedHook(const Component& component, std::string_view hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logHookFailure(component, hook, e.what());
  } catch (...) {
    logHookFailure(component, hook, "non-standard exception");
  }
}

}  // namespace engine
