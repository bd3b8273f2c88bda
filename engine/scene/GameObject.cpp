/*
 * Keeps an object's effective active state and passes lifecycle and trigger hooks to its
 * components. SetActive() changes the object's own flag, and refreshActive() combines it with the
 * parent's state and carries a change down the tree. attach() takes ownership of a new component
 * and runs its first hooks. Awake and trigger hooks run through guardedHook(), so one that throws
 * does not stop the rest.
 */
#include "engine/scene/GameObject.h"

#include "engine/platform/Log.h"
#include "engine/scene/HookGuard.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logError("setLayer: layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

// Children read this object's activeInHierarchy_, so it is stored before the recursion. An
// unchanged result ends the walk: SetActive(true) under an inactive parent gives true && false, so
// no hook fires.
void GameObject::refreshActive() {
  const Transform* parent = transform_.parent();
  const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // Index loops: an onEnable/onDisable hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->syncLive();
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().refreshActive();
}

void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  // Ownership and gameObject_ are settled before awake, so the hook can already use its object and
  // find itself through GetComponent. The reference c stays good if awake adds components, because
  // the vector moves pointers, not components.
  components_.push_back(std::move(component));
  guardedHook(c, "awake", [&c] { c.awake(); });
  c.syncLive();
}

void GameObject::sendTrigger(TriggerPhase phase, GameObject* other) {
  // Indexed by the phase value, so the order must match TriggerPhase.
  static constexpr const char* kNames[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.live_) continue;
    guardedHook(c, kNames[static_cast<int>(phase)], [&] {
      switch (phase) {
        case TriggerPhase::Enter:
          c.onTriggerEnter(other);
          break;
        case TriggerPhase::Stay:
          c.onTriggerStay(other);
          break;
        case TriggerPhase::Exit:
          c.onTriggerExit(other);
          break;
      }
    });
  }
}

}  // namespace engine
