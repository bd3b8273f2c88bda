/*
 * Owns the game objects and drives them one frame at a time. step() advances the clock, then runs
 * starts, fixed steps, updates, routines, tweens and late updates in a fixed order, and finishes
 * with destruction, scene loading and drawing. Destroy and LoadScene only record a request;
 * endOfFrame carries it out, so the passes over the objects don't lose one under their feet. Hooks
 * may create objects in the middle of a pass, which is why the loops go by index and not by
 * iterator. Exceptions from frame hooks and scene code are caught and logged, so one failure
 * doesn't stop the frame.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/HookGuard.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// The newest world is the current one; each world remembers the one before it and hands back to it
// when destroyed.
World* currentWorld = nullptr;

const char* phaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Input:
      return "input";
    case FramePhase::Physics:
      return "physics";
    case FramePhase::Tween:
      return "tween";
    case FramePhase::Draw:
      return "draw";
  }
  return "?";
}

// Lists a parent before its children and includes inactive objects. Callers get a copy of the
// tree, so hooks may change the hierarchy while the list is being walked.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}

}  // namespace

void Templates::add(std::string path, TemplateBuilder builder) {
  if (builders_.count(path)) logWarn("template '{}' registered again; the new builder wins", path);
  builders_[std::move(path)] = std::move(builder);
}

const TemplateBuilder* Templates::find(std::string_view path) const {
  auto it = builders_.find(path);
  return it == builders_.end() ? nullptr : &it->second;
}

void SceneRegistry::add(int buildIndex, std::string name, SceneBuilder builder) {
  // Scenes can be looked up by index or by name, so both must be unique. Here the first
  // registration stays, unlike templates, where the last one wins.
  if (find(buildIndex) || find(name)) {
    logError("scene {} '{}' not registered: index or name already taken", buildIndex, name);
    return;
  }
  entries_.push_back({{buildIndex, std::move(name)}, std::move(builder)});
}

void SceneRegistry::replace(int buildIndex, SceneBuilder builder) {
  for (Entry& e : entries_) {
    if (e.info.buildIndex != buildIndex) continue;
    e.builder = std::move(builder);
    return;
  }
  logError("scene {} not replaced: no scene has that index", buildIndex);
}

const SceneRegistry::Entry* SceneRegistry::find(int buildIndex) const {
  for (const Entry& e : entries_)
    if (e.info.buildIndex == buildIndex) return &e;
  return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.info.name == name) return &e;
  return nullptr;
}

World::World() : previous_(currentWorld) {
  currentWorld = this;
}

World::~World() {
  // onDisable/onDestroy still run at shutdown; routines go before the objects they point into.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->transform().parent()) destroyNow(*objects_[i]);
  routines_.clear();
  objects_.clear();
  // If a newer world is current, it stays current.
  if (currentWorld == this) currentWorld = previous_;
}

World* World::current() {
  return currentWorld;
}

// Objects are held by unique_ptr, so the returned pointer stays valid when the vector grows, until
// the object is swept.
GameObject* World::CreateGameObject(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return objects_.back().get();
}

GameObject* World::Instantiate(std::string_view path, Transform* parent) {
  const TemplateBuilder* builder = templates_.find(path);
  if (!builder) {
    logError("Instantiate: no template registered at '{}'", path);
    return nullptr;
  }
  GameObject* root = nullptr;
  try {
    root = (*builder)(*this);
  } catch (const std::exception& e) {
    logError("Instantiate: template '{}' threw: {}", path, e.what());
  }
  if (!root) {
    logError("Instantiate: template '{}' built no object", path);
    return nullptr;
  }
  // The world pose is not kept: the values the template set are meant relative to the new parent.
  if (parent) root->transform().SetParent(parent, false);
  return root;
}

// With no delay the object is flagged at once, so the start and update passes skip it for the rest
// of the frame, while onDestroy waits for endOfFrame. A delayed one keeps running: with a delay of
// 2 at time 12 it is due at 14. This is game time, so a time scale of 0 holds it back.
void World::Destroy(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay <= 0.0f) object->pendingDestroy_ = true;
  pendingDestroys_.push_back({object, nullptr, time_.time + std::max(delay, 0.0f)});
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  if (delay <= 0.0f) component->pendingDestroy_ = true;
  pendingDestroys_.push_back({nullptr, component, time_.time + std::max(delay, 0.0f)});
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (object) object->keepOnLoad_ = true;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects_)
      if (o->activeInHierarchy() && !o->destroyed_ && o->name() == nameOrPath) return o.get();
    return nullptr;
  }
  // A leading '/' anchors the path at a root object; otherwise it may start at any object.
  const bool anchored = nameOrPath.front() == '/';
  const std::string_view path = anchored ? nameOrPath.substr(1) : nameOrPath;
  const size_t split = path.find('/');
  const std::string_view first = path.substr(0, split);
  // Each object whose name matches the first part is tried until one leads to an active result.
  // "/Root/Arm/Hand" takes a parentless Root and asks its transform for "Arm/Hand".
  for (const auto& o : objects_) {
    if ((anchored && o->transform().parent()) || o->destroyed_ || o->name() != first) continue;
    if (split == std::string_view::npos) {
      if (o->activeInHierarchy()) return o.get();
      continue;
    }
    const Transform* found = o->transform().Find(path.substr(split + 1));
    if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyed_ && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyed_ && o->tag() == tag) out.push_back(o.get());
  return out;
}

std::vector<const GameObject*> World::allObjects() const {
  std::vector<const GameObject*> out;
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

size_t World::objectCount() const {
  return objects_.size();
}

// Without an operation there is no progress to wait for, so the load happens at the end of the
// current frame; until then the old scene keeps running.
void World::LoadScene(int buildIndex) {
  const auto* entry = scenes_.find(buildIndex);
  if (!entry) {
    logError("LoadScene: no scene with build index {}", buildIndex);
    return;
  }
  requestLoad(entry, nullptr);
}

void World::LoadScene(std::string_view name) {
  const auto* entry = scenes_.find(name);
  if (!entry) {
    logError("LoadScene: no scene named '{}'", name);
    return;
  }
  requestLoad(entry, nullptr);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  const auto* entry = scenes_.find(buildIndex);
  // The caller still gets an operation, already done and failed, so code that waits for done comes
  // to an end.
  if (!entry) {
    logError("LoadSceneAsync: no scene with build index {}", buildIndex);
    op->done_ = op->failed_ = true;
    return op;
  }
  requestLoad(entry, op);
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  const auto* entry = scenes_.find(name);
  if (!entry) {
    logError("LoadSceneAsync: no scene named '{}'", name);
    op->done_ = op->failed_ = true;
    return op;
  }
  requestLoad(entry, op);
  return op;
}

void World::requestLoad(const SceneRegistry::Entry* entry,
                        std::shared_ptr<AsyncOperation> operation) {
  // Only one load can be pending. The replaced operation is closed as failed, or its caller would
  // wait for a load that no longer comes.
  if (pendingLoad_.entry) {
    logWarn("scene '{}' requested while '{}' was pending; the later request wins", entry->info.name,
            pendingLoad_.entry->info.name);
    if (pendingLoad_.operation)
      pendingLoad_.operation->done_ = pendingLoad_.operation->failed_ = true;
  }
  pendingLoad_ = {entry, std::move(operation)};
}

HookId World::onSceneLoaded(std::function<void(const SceneInfo&)> callback, LifetimeRef owner) {
  // Scene callbacks and frame hooks draw ids from the same counter, so removeHook can search both
  // lists with one id.
  const HookId id = nextHookId_++;
  sceneLoaded_.push_back({id, std::move(owner), std::move(callback)});
  return id;
}

void World::setTimeScale(float scale) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negative values.
  if (!(scale >= 0.0f)) {
    logError("setTimeScale: {} is not a non-negative number; kept {}", scale, time_.timeScale);
    return;
  }
  time_.timeScale = scale;
}

HookId World::addHook(FramePhase phase, FrameHook hook, LifetimeRef owner) {
  const HookId id = nextHookId_++;
  hooks_[phase].push_back({id, std::move(owner), std::move(hook)});
  return id;
}

// Empties the function instead of erasing the entry, since the list may be in the middle of a
// pass. The entry is dropped when that list's next pass ends.
void World::removeHook(HookId id) {
  for (auto& [phase, list] : hooks_)
    for (auto& h : list)
      if (h.id == id) h.fn = nullptr;
  for (auto& l : sceneLoaded_)
    if (l.id == id) l.fn = nullptr;
}

RoutineId World::after(LifetimeRef owner, float seconds, std::function<void()> fn, TimeKind kind) {
  return routines_.after(time_, std::move(owner), seconds, std::move(fn), kind);
}

RoutineId World::every(LifetimeRef owner, float interval, std::function<void()> fn, TimeKind kind) {
  return routines_.every(time_, std::move(owner), interval, std::move(fn), kind);
}

void World::StartCoroutine(LifetimeRef owner, Routine routine) {
  routines_.start(time_, std::move(owner), std::move(routine));
}

void World::step(float realDt) {
  // Catches NaN as well as negative times. With a time scale of 0.5, a frame of 0.016 s gives a
  // deltaTime of 0.008, while the unscaled values advance by the full 0.016.
  if (!(realDt >= 0.0f)) {
    logWarn("step: frame time {} read as 0", realDt);
    realDt = 0.0f;
  }
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDt;
  time_.deltaTime = realDt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDt;
  time_.realtimeSinceStartup += realDt;

  runHooks(FramePhase::Input);
  input_.beginFrame(time_.frameCount);
  runStarts();
  runFixedSteps();
  // A second round, so that components created during the fixed steps are started before this
  // frame's update.
  runStarts();
  forEachLive(&Component::update, "update");
  // Routines come after update, so a waitUntil condition that update makes true is noticed in the
  // same frame. Tweens follow, and lateUpdate then sees the poses they wrote.
  routines_.tick(time_);
  tweens().step(time_.deltaTime, time_.unscaledDeltaTime);
  runHooks(FramePhase::Tween);
  forEachLive(&Component::lateUpdate, "lateUpdate");
  // Runs before drawing, so destroyed objects are gone from the picture. Objects of a newly loaded
  // scene can be drawn once before their start runs on the next frame.
  endOfFrame();
  runHooks(FramePhase::Draw);
}

void World::runHooks(FramePhase phase) {
  auto& list = hooks_[phase];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].fn || !list[i].owner.alive()) continue;
    // The copy also keeps the callable alive if the hook removes itself. Hooks added to this phase
    // during the pass still run in it, since the size is read each round.
    FrameHook hook = list[i].fn;  // the list may grow while the hook runs
    try {
      hook(*this);
    } catch (const std::exception& e) {
      logError("{} hook threw: {}", phaseName(phase), e.what());
    } catch (...) {
      logError("{} hook threw a non-standard exception", phaseName(phase));
    }
  }
  std::erase_if(list, [](const auto& h) { return !h.fn || !h.owner.alive(); });
}

// Destroy flags only the object it is given, so the ancestors must be checked to find out that a
// child is going too.
bool World::beingDestroyed(const Component& c) {
  if (c.pendingDestroy_ || c.destroyed_) return true;
  for (const Transform* t = &c.gameObject().transform(); t; t = t->parent())
    if (t->gameObject().pendingDestroy_) return true;
  return false;
}

void World::runStarts() {
  // Both sizes are read each round, so whatever a start hook creates is started in this same pass
  // if it is active.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.activeInHierarchy()) continue;
    for (size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (c.started_ || !c.live_ || beingDestroyed(c)) continue;
      // Set before the call so that start runs at most once, even when it fails.
      c.started_ = true;
      guardedHook(c, "start", [&c] { c.start(); });
    }
  }
}

void World::forEachLive(void (Component::*hook)(), const char* hookName) {
  // Objects and components made during this pass have not started; counts taken now skip them.
  const size_t objectCount = objects_.size();
  for (size_t i = 0; i < objectCount; ++i) {
    GameObject& o = *objects_[i];
    if (!o.activeInHierarchy()) continue;
    const size_t componentCount = o.components_.size();
    for (size_t j = 0; j < componentCount && j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (!c.live_ || !c.started_ || beingDestroyed(c)) continue;
      guardedHook(c, hookName, [&c, hook] { (c.*hook)(); });
    }
  }
}

void World::runFixedSteps() {
  // Time left over carries into the next frame. At a step of 0.02, a frame of 0.05 runs two steps
  // and leaves 0.01; the next frame of 0.05 then has 0.06 and runs three.
  const double step = time_.fixedDeltaTime;
  accumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  // The epsilon keeps 0.04 s from reading as 1.9999 steps.
  while (accumulator_ + 1e-7 >= step && steps < kMaxFixedSteps) {
    accumulator_ -= step;
    ++steps;
    time_.fixedTime += step;
    // Fixed code reads the fixed step through deltaTime; the frame's own value is put back after
    // the loop for update.
    time_.deltaTime = time_.fixedDeltaTime;
    forEachLive(&Component::fixedUpdate, "fixedUpdate");
    runHooks(FramePhase::Physics);
  }
  if (accumulator_ + 1e-7 >= step) accumulator_ = 0.0;  // capped: the excess is dropped
  // The epsilon may allow a step slightly early and leave a tiny negative rest, which is cleared
  // here.
  accumulator_ = std::max(accumulator_, 0.0);
  time_.deltaTime = frameDelta;
}

void World::endOfFrame() {
  // Destroys run first, so a scene load in the same frame meets only what is left. The final sweep
  // frees the objects when no load has done it already.
  runDueDestroys();
  advanceLoad();
  sweepDestroyed();
}

void World::runDueDestroys() {
  // A destroy hook may destroy more; keep going until nothing due is left.
  for (bool ran = true; ran;) {
    ran = false;
    // Due entries are moved out first, because an onDestroy hook may call Destroy and add to
    // pendingDestroys_ while they are being worked through.
    std::vector<PendingDestroy> due;
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
      if (p.due > time_.time) return false;
      due.push_back(p);
      return true;
    });
    for (const PendingDestroy& p : due) {
      if (GameObject* o = p.object.get()) {
        // The same object can be queued twice, or go earlier with its parent, so the flag is
        // checked again here.
        if (!o->destroyed_) destroyNow(*o);
        ran = true;
      }
      if (Component* c = p.component.get()) {
        if (!c->destroyed_) destroyNow(*c);
        ran = true;
      }
    }
  }
}

// Works in whole passes over the tree: flag all objects, switch off all components, call all
// onDestroy hooks, then end all lifetimes. A hook can therefore still use the other objects of its
// tree. The memory stays until sweepDestroyed.
void World::destroyNow(GameObject& root) {
  std::vector<GameObject*> tree;
  collectSubtree(root, tree);
  for (GameObject* o : tree) {
    o->destroyed_ = true;
    o->pendingDestroy_ = true;
  }
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroyed_ = true;
      c.syncLive();
    }
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      guardedHook(c, "onDestroy", [&c] { c.onDestroy(); });
    }
  for (GameObject* o : tree) {
    for (auto& c : o->components_) c->life_.end();
    o->life_.end();
  }
  // Only the root has a parent outside the tree, whose child list would otherwise keep a pointer
  // to freed memory.
  root.transform().detachFromParent();
}

void World::destroyNow(Component& c) {
  c.destroyed_ = true;
  c.syncLive();
  guardedHook(c, "onDestroy", [&c] { c.onDestroy(); });
  c.life_.end();
  auto& list = c.gameObject().components_;
  // This frees the component at once, unlike an object, so c must not be used after this line.
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void World::sweepDestroyed() {
  std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

// An operation gains one step of progress per frame up to kReady, then waits there until
// allowSceneActivation is set. Each raise returns, so the load itself begins on a later frame than
// the last raise.
void World::advanceLoad() {
  if (!pendingLoad_.entry) return;
  AsyncOperation* op = pendingLoad_.operation.get();
  if (op && op->progress_ < AsyncOperation::kReady) {
    op->progress_ = std::min(op->progress_ + AsyncOperation::kStep, AsyncOperation::kReady);
    return;
  }
  if (op && !op->allowSceneActivation) return;
  // Cleared before loading, so a LoadScene call made by the builder or a callback counts as a new
  // request for a later frame.
  const PendingLoad load = std::exchange(pendingLoad_, {});
  performLoad(*load.entry);
  if (load.operation) {
    load.operation->progress_ = 1.0f;
    load.operation->done_ = true;
  }
}

// One flagged descendant keeps the entire tree of its root, since a child can't survive without
// its parents here.
bool World::keptOnLoad(const GameObject& root) const {
  if (root.keepOnLoad_) return true;
  for (const Transform* child : root.transform().children())
    if (keptOnLoad(child->gameObject())) return true;
  return false;
}

void World::performLoad(const SceneRegistry::Entry& entry) {
  // Objects that onDestroy hooks create during this loop are appended and reached as well, so they
  // don't leak into the new scene unless marked to be kept.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroyed_ && !o.transform().parent() && !keptOnLoad(o)) destroyNow(o);
  }
  sweepDestroyed();
  // Set before the builder runs, so code called from it already sees the new scene as active.
  activeScene_ = entry.info;
  try {
    entry.builder(*this);
  } catch (const std::exception& e) {
    logError("scene {} '{}' builder threw: {}", entry.info.buildIndex, entry.info.name, e.what());
  }
  logInfo("scene {} '{}' loaded", entry.info.buildIndex, entry.info.name);
  // Callbacks run after the builder has finished, even when it threw, and can look up the new
  // objects. The components have not been started yet.
  for (size_t i = 0; i < sceneLoaded_.size(); ++i) {
    if (!sceneLoaded_[i].fn || !sceneLoaded_[i].owner.alive()) continue;
    auto callback = sceneLoaded_[i].fn;
    try {
      callback(activeScene_);
    } catch (const std::exception& e) {
      logError("sceneLoaded callback threw: {}", e.what());
    }
  }
  std::erase_if(sceneLoaded_, [](const auto& l) { return !l.fn || !l.owner.alive(); });
}

}  // namespace engine
