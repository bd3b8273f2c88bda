#pragma once

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeName.h"
#include "engine/scene/World.h"

namespace engine {

// Shared rule of the two component singletons. Instance(): the recorded instance if it still
// exists; else the first active T in the world (recorded, then Init); else a new object named
// "Singleton of" + the type name with a T attached (its creation hook records it).
// Creation hook (awake, final: derived classes initialise in Init): with kProcessLifetime it logs
// "初始化", destroys a duplicate on another object (before its start can run) and keeps its
// object across scene loads.
template <class T, bool kProcessLifetime>
class SingletonComponent : public Component {
 public:
  static T* Instance() {
    if (T* recorded = instance_.get()) return recorded;
    World* world = World::current();
    if (!world) {
      logError("{}::Instance: no world is running", typeNameOf<T>());
      return nullptr;
    }
    if (T* found = world->FindObjectOfType<T>()) {
      instance_ = found;
      found->Init();
      return found;
    }
    world->CreateGameObject("Singleton of" + typeNameOf<T>())->template AddComponent<T>();
    return instance_.get();
  }
  static bool HasInstance() { return instance_.alive(); }

  virtual void Init() {}

  void awake() final {
    if (kProcessLifetime) logInfo("初始化");
    if (!instance_) {
      instance_ = static_cast<T*>(this);
      Init();
    } else if (kProcessLifetime && &instance_->gameObject() != &gameObject()) {
      world().Destroy(&gameObject());
    }
    if (kProcessLifetime) world().DontDestroyOnLoad(&gameObject());
  }

 private:
  inline static Ref<T> instance_;
};

// One instance for the whole process, surviving scene loads.
template <class T>
using MonoSingletonDontDestroy = SingletonComponent<T, true>;
// One instance per scene.
template <class T>
using MonoSingleton = SingletonComponent<T, false>;

// A plain object made with its default constructor on first access.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace engine
