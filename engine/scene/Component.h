#pragma once

#include <memory>
#include <string>

#include "engine/platform/Lifetime.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a GameObject. Hooks, in the order the world calls them:
//   awake      once, inside AddComponent (also for components of inactive objects)
//   onEnable   when the component becomes enabled on an object active in the hierarchy
//   start      once, before the first fixedUpdate/update of the component
//   fixedUpdate, update, lateUpdate   every fixed step / every frame while enabled and active
//   onDisable  when it stops being enabled-and-active, and before onDestroy
//   onDestroy  once, at the end of the frame in which Destroy took effect
// Once Destroy(object) is requested without delay, the object's components get no more start,
// update, fixedUpdate or lateUpdate calls. A hook that throws is logged with the hook, the
// component type and the object name; the frame goes on.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine now until its first wait; it is cancelled when this component is destroyed
  // or stops being active-and-enabled (disabled component or inactive object).
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // Ends when the component is destroyed; tweens, routines and listeners hold a ref to it.
  LifetimeRef life() const { return life_.ref(); }
  // Ends when the component is destroyed or stops being active-and-enabled.
  LifetimeRef routineLife() const { return routineLife_->ref(); }

  std::string typeName() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Called by the physics layer once per fixed step with the other object of the contact.
  virtual void onTriggerEnter(GameObject* other) {}
  virtual void onTriggerStay(GameObject* other) {}
  virtual void onTriggerExit(GameObject* other) {}

 private:
  friend class GameObject;
  friend class World;
  // Fires onEnable/onDisable when "active and enabled" changes; leaving it ends the routines.
  void syncLive();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
  Lifetime life_;
  std::unique_ptr<Lifetime> routineLife_ = std::make_unique<Lifetime>();
};

}  // namespace engine
