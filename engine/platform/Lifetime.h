#pragma once

#include <memory>

namespace engine {

// Ties things that outlive a call (tweens, timed routines, event listeners) to an owner: the owner
// holds a Lifetime, the things hold a LifetimeRef and check it before they act. Destroying or
// ending the Lifetime makes every ref report "gone".
class LifetimeRef;

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  void end() { token_.reset(); }
  bool alive() const { return static_cast<bool>(token_); }
  LifetimeRef ref() const;

 private:
  std::shared_ptr<char> token_;
};

class LifetimeRef {
 public:
  LifetimeRef() = default;  // an empty ref belongs to nobody and is always alive
  bool alive() const { return unowned_ || !token_.expired(); }
  bool owned() const { return !unowned_; }
  static LifetimeRef unowned() { return LifetimeRef(); }

 private:
  friend class Lifetime;
  explicit LifetimeRef(std::weak_ptr<char> t) : token_(std::move(t)), unowned_(false) {}
  std::weak_ptr<char> token_;
  bool unowned_ = true;
};

inline LifetimeRef Lifetime::ref() const { return LifetimeRef(token_); }

}  // namespace engine
