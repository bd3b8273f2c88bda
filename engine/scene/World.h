#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Input.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

// Builds one object tree of a template and returns its root (nullptr on failure).
using TemplateBuilder = std::function<GameObject*(World&)>;
// Places the objects of one scene into the world.
using SceneBuilder = std::function<void(World&)>;

class Templates {
 public:
  void add(std::string path, TemplateBuilder builder);
  bool has(std::string_view path) const { return find(path) != nullptr; }
  const TemplateBuilder* find(std::string_view path) const;

 private:
  std::map<std::string, TemplateBuilder, std::less<>> builders_;
};

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

class SceneRegistry {
 public:
  struct Entry {
    SceneInfo info;
    SceneBuilder builder;
  };
  void add(int buildIndex, std::string name, SceneBuilder builder);
  // Gives a registered scene new content, keeping its index and name.
  void replace(int buildIndex, SceneBuilder builder);
  const Entry* find(int buildIndex) const;
  const Entry* find(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
};

// Progress of LoadSceneAsync. progress() climbs by kStep each frame up to 0.9; on the next end
// of frame with allowSceneActivation the scene switches and progress reads 1 with isDone. A
// request for an unknown scene, or one replaced by a later load request, is done and failed.
class AsyncOperation {
 public:
  static constexpr float kStep = 0.3f;
  static constexpr float kReady = 0.9f;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  float progress_ = 0.0f;
  bool done_ = false;
  bool failed_ = false;
};

enum class FramePhase { Input, Physics, Tween, Draw };
using FrameHook = std::function<void(World&)>;
using HookId = uint64_t;

// Objects, scenes, time, routines and input of one running game. The frame loop step(realDt):
//   1. clock advances; Input hooks (the window layer feeds events), then the input state is built
//   2. start of components that have not started
//   3. fixed steps of 0.02 game seconds from an accumulator: fixedUpdate of every component, then
//      the Physics hooks; at most kMaxFixedSteps per frame, the excess game time is dropped so a
//      slow frame cannot snowball into ever longer frames
//   4. start again (for components made during fixed steps), update
//   5. timed routines and coroutines, the tween manager, then the Tween hooks
//   6. lateUpdate
//   7. end of frame: due destroys (onDisable, then onDestroy, children and components too), then
//      a requested scene switch
//   8. Draw hooks
// Objects being destroyed get no more start/update calls. The most recently constructed World is
// World::current(), which singletons use.
class World {
 public:
  static constexpr int kMaxFixedSteps = 8;

  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();
  static World* current();

  // Objects.
  GameObject* CreateGameObject(std::string name = "GameObject");
  // Builds the template registered under `path` and puts its root under `parent` (keeping the
  // root's local pose). Logs and returns nullptr for an unknown path.
  GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);
  // Keeps the object's whole root tree across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Searches active objects in creation order. A name with '/' is a path of child names
  // ("Canvas/Page"); a leading '/' makes it start at a root object.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const;
  // Every object not yet destroyed, active or not, in creation order.
  std::vector<const GameObject*> allObjects() const;

  Templates& templates() { return templates_; }
  SceneRegistry& scenes() { return scenes_; }

  // Scene switches take effect at the end of the frame; unknown scenes are logged and ignored.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  const SceneInfo& activeScene() const { return activeScene_; }
  HookId onSceneLoaded(std::function<void(const SceneInfo&)> callback, LifetimeRef owner = {});

  // Time and the frame loop.
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  void step(float realDt);
  HookId addHook(FramePhase phase, FrameHook hook, LifetimeRef owner = {});
  void removeHook(HookId id);

  // Timed routines (see Routine.h for when waits end).
  RoutineId after(LifetimeRef owner, float seconds, std::function<void()> fn,
                  TimeKind kind = TimeKind::Scaled);
  RoutineId every(LifetimeRef owner, float interval, std::function<void()> fn,
                  TimeKind kind = TimeKind::Scaled);
  void cancel(RoutineId id) { routines_.cancel(id); }
  void StartCoroutine(LifetimeRef owner, Routine routine);
  size_t pendingRoutines() const { return routines_.pendingCount(); }

  Input& input() { return input_; }

  // Asks the runner to end the game after the current frame (the game's own exit button).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;

  template <class Fn>
  struct Listener {
    HookId id;
    LifetimeRef owner;
    Fn fn;
  };
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  struct PendingLoad {
    const SceneRegistry::Entry* entry = nullptr;
    std::shared_ptr<AsyncOperation> operation;
  };

  void runHooks(FramePhase phase);
  void runStarts();
  void runFixedSteps();
  void forEachLive(void (Component::*hook)(), const char* hookName);
  void endOfFrame();
  void runDueDestroys();
  void destroyNow(GameObject& root);
  void destroyNow(Component& component);
  void sweepDestroyed();
  void requestLoad(const SceneRegistry::Entry* entry, std::shared_ptr<AsyncOperation> operation);
  void advanceLoad();
  void performLoad(const SceneRegistry::Entry& entry);
  bool keptOnLoad(const GameObject& root) const;
  static bool beingDestroyed(const Component& c);
  template <class T>
  void collectOfType(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<PendingDestroy> pendingDestroys_;
  Templates templates_;
  SceneRegistry scenes_;
  SceneInfo activeScene_;
  PendingLoad pendingLoad_;
  std::vector<Listener<std::function<void(const SceneInfo&)>>> sceneLoaded_;
  std::map<FramePhase, std::vector<Listener<FrameHook>>> hooks_;
  HookId nextHookId_ = 1;
  Time time_;
  double accumulator_ = 0.0;
  RoutineScheduler routines_;
  Input input_;
  World* previous_ = nullptr;
  bool quitRequested_ = false;
};

template <class T>
void World::collectOfType(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  for (const auto& o : objects_) {
    if (o->destroyed_ || o->pendingDestroy_) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* t : o->GetComponents<T>()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  std::vector<T*> out;
  collectOfType(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  collectOfType(out, includeInactive, false);
  return out;
}

}  // namespace engine
