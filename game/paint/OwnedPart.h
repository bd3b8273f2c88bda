#pragma once

#include <memory>

namespace game {

// For a scene component that drives a part it may own itself (a template makes the part with
// its component): keeps the part alive as long as the component.
template <class T>
class OwnedPart {
 protected:
  T& keep(std::unique_ptr<T> part) {
    held_ = std::move(part);
    return *held_;
  }

 private:
  std::unique_ptr<T> held_;
};

}  // namespace game
