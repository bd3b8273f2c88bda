#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/platform/Lifetime.h"
#include "game/core/EventType.h"

namespace game {

namespace detail {
template <auto Method>
inline constexpr char kMethodTag = 0;
// "CallBack" or "CallBack<int, float>": the readable signature shown in the center's messages.
std::string callBackName(std::initializer_list<const std::type_info*> args);
}  // namespace detail

// A listener of an event whose payload is A... (value types: int32_t, bool, float, ...). Copies
// are the same listener, so the copy a component keeps removes what it added; two binds of one
// member function on one object are also the same listener, as a method named twice would be.
template <class... A>
class CallBack {
 public:
  using Function = std::function<void(A...)>;

  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, CallBack> && std::is_invocable_v<F&, A...>)
      CallBack(F&& f)  // implicit: a lambda stands for its listener
      : fn_(std::make_shared<const Function>(std::forward<F>(f))), target_(fn_.get()) {}

  template <auto Method, class T>
  static CallBack bind(T* object) {
    return CallBack(std::make_shared<const Function>(
                        [object](A... args) { std::invoke(Method, object, std::move(args)...); }),
                    static_cast<const void*>(object), &detail::kMethodTag<Method>);
  }

  void operator()(const A&... args) const { (*fn_)(args...); }

  friend bool operator==(const CallBack& a, const CallBack& b) {
    return a.target_ == b.target_ && a.method_ == b.method_;
  }

  static std::string TypeName() { return detail::callBackName({&typeid(A)...}); }

 private:
  CallBack(std::shared_ptr<const Function> fn, const void* target, const void* method)
      : fn_(std::move(fn)), target_(target), method_(method) {}

  std::shared_ptr<const Function> fn_;
  const void* target_ = nullptr;
  const void* method_ = nullptr;
};

// A table of listeners by event. One event holds listeners of one signature; they run in the order
// they were added; removing the last one deletes the event's entry. A listener belongs to an owner:
// once the owner is gone it is never called again and is dropped from the table, and an event whose
// listeners are all gone keeps an entry that holds nothing.
// Misuse (a signature that differs from the event's, a removal from an event without listeners)
// is logged with the center's message and changes nothing; the call returns false.
class EventTable {
 public:
  template <class... A>
  bool AddListener(EventType type, const engine::LifetimeRef& owner,
                   const CallBack<A...>& callBack) {
    const Found found = find(type);
    Listeners* held = found.state == Found::Held
                          ? found.listeners
                          : (table_[type] = std::make_unique<ListenersOf<A...>>()).get();
    auto* list = dynamic_cast<ListenersOf<A...>*>(held);
    if (!list) {
      reportAddMismatch(type, held->typeName(), CallBack<A...>::TypeName());
      return false;
    }
    list->items.push_back({owner, callBack});
    return true;
  }

  // Removes the last occurrence of callBack; one that was never added changes nothing.
  template <class... A>
  bool RemoveListener(EventType type, const CallBack<A...>& callBack) {
    const Found found = find(type);
    if (found.state != Found::Held) {
      reportRemoveWithout(type, found.state);
      return false;
    }
    auto* list = dynamic_cast<ListenersOf<A...>*>(found.listeners);
    if (!list) {
      reportRemoveMismatch(type, found.listeners->typeName(), CallBack<A...>::TypeName());
      return false;
    }
    auto& items = list->items;
    const auto last = std::find_if(items.rbegin(), items.rend(),
                                   [&](const auto& item) { return item.callBack == callBack; });
    if (last != items.rend()) items.erase(std::next(last).base());
    if (items.empty()) table_.erase(type);
    return true;
  }

  // Calls the listeners held when the broadcast starts; listeners added or removed meanwhile
  // change the next broadcast only. An exception from a listener stops this broadcast and reaches
  // the caller. An event without listeners is dropped silently.
  template <class... A>
  bool Broadcast(EventType type, const A&... args) {
    const Found found = find(type);
    if (found.state != Found::Held) return true;
    auto* list = dynamic_cast<ListenersOf<A...>*>(found.listeners);
    if (!list) {
      reportBroadcastMismatch(type);
      return false;
    }
    const auto snapshot = list->items;
    for (const auto& item : snapshot)
      if (item.owner.alive()) item.callBack(args...);
    return true;
  }

 private:
  struct Listeners {
    virtual ~Listeners() = default;
    virtual std::string typeName() const = 0;
    virtual bool pruneGone() = 0;  // drops listeners whose owner is gone; true if none is left
  };

  template <class... A>
  struct ListenersOf final : Listeners {
    struct Item {
      engine::LifetimeRef owner;
      CallBack<A...> callBack;
    };
    std::vector<Item> items;

    std::string typeName() const override { return CallBack<A...>::TypeName(); }
    bool pruneGone() override {
      std::erase_if(items, [](const Item& item) { return !item.owner.alive(); });
      return items.empty();
    }
  };

  struct Found {
    enum State { Missing, Emptied, Held } state;
    Listeners* listeners;
  };

  // The event's entry, with the listeners of gone owners dropped first.
  Found find(EventType type);
  static void reportAddMismatch(EventType type, const std::string& held, const std::string& added);
  static void reportRemoveWithout(EventType type, Found::State state);
  static void reportRemoveMismatch(EventType type, const std::string& held,
                                   const std::string& removed);
  static void reportBroadcastMismatch(EventType type);

  std::map<EventType, std::unique_ptr<Listeners>> table_;
};

// The process-wide event bus: pages, tools and managers of different scenes talk through it
// without holding references to each other. Main thread only.
class EventCenter {
 public:
  EventCenter() = delete;

  template <class... A>
  static bool AddListener(EventType type, const engine::LifetimeRef& owner,
                          const CallBack<A...>& callBack) {
    return Table().AddListener(type, owner, callBack);
  }
  template <class... A>
  static bool RemoveListener(EventType type, const CallBack<A...>& callBack) {
    return Table().RemoveListener(type, callBack);
  }
  template <class... A>
  static bool Broadcast(EventType type, const A&... args) {
    return Table().Broadcast(type, args...);
  }

 private:
  static EventTable& Table();
};

}  // namespace game
