#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/platform/Lifetime.h"
#include "engine/platform/Log.h"

namespace engine {

// A list of handlers for one interface event (a click, a changed value). A handler whose owner
// has ended is dropped; a handler that throws is logged and the others still run.
template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Id addListener(Handler handler, LifetimeRef owner = {}) {
    listeners_.push_back({nextId_, std::move(owner), std::move(handler)});
    return nextId_++;
  }
  void removeListener(Id id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void invoke(Args... args) {
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner.alive(); });
    // A copy: handlers may add or remove listeners while we call them.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now) {
      if (!l.owner.alive()) continue;
      try {
        l.handler(args...);
      } catch (const std::exception& e) {
        logError("interface event handler failed: {}", e.what());
      } catch (...) {
        logError("interface event handler failed with an unknown exception");
      }
    }
  }

 private:
  struct Listener {
    Id id;
    LifetimeRef owner;
    Handler handler;
  };
  std::vector<Listener> listeners_;
  Id nextId_ = 1;
};

}  // namespace engine
