#pragma once

#include "engine/platform/Lifetime.h"

namespace engine {

// A weak handle to a GameObject or Component: it says whether the target still exists. A
// destroyed target (after the end of the frame in which Destroy took effect) reads as gone and
// get() returns nullptr, so a stale handle never reaches freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : target_(target), life_(target ? target->life() : LifetimeRef()) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  bool alive() const { return target_ != nullptr && life_.alive(); }
  explicit operator bool() const { return alive(); }
  T* get() const { return alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  LifetimeRef life_;
};

}  // namespace engine
