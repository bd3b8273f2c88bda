/*
 * Supplies the untemplated half of the event table: entry lookup, the error messages and the
 * single shared table. The typed calls go through find() first, then compare signatures; on a
 * mismatch they call a report function, which only logs, and return false themselves.
 */
#include "game/core/EventCenter.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/platform/Log.h"

namespace game {
namespace detail {
namespace {

// The demangler returns a malloc'd buffer that this function owns, so it is copied and then freed.
// On failure the raw name is used, and free() accepts the null pointer.
std::string readableName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

std::string callBackName(std::initializer_list<const std::type_info*> args) {
  std::string name = "CallBack";
  // The opening bracket serves as the first separator, so no arguments give plain "CallBack".
  const char* separator = "<";
  for (const std::type_info* arg : args) {
    name += separator + readableName(*arg);
    separator = ", ";
  }
  if (args.size() > 0) name += ">";
  return name;
}

}  // namespace detail

EventTable::Found EventTable::find(EventType type) {
  const auto it = table_.find(type);
  if (it == table_.end()) return {Found::Missing, nullptr};
  // An entry emptied here stays in the table but counts as not held, so the next AddListener
  // replaces it and may bring a different signature.
  const bool emptied = it->second->pruneGone();
  return {emptied ? Found::Emptied : Found::Held, it->second.get()};
}

void EventTable::reportAddMismatch(EventType type, const std::string& held,
                                   const std::string& added) {
  engine::logError("尝试为事件{}添加不同类型的委托，当前事件所对应的委托是{}，要添加的委托类型为{}",
                   EventTypeName(type), held, added);
}

// An event that never had listeners, or lost the last by removal, has no entry; an event whose
// owners are all gone has an entry that holds nothing.
void EventTable::reportRemoveWithout(EventType type, Found::State state) {
  if (state == Found::Missing)
    engine::logError("移除监听错误：没有事件码{}", EventTypeName(type));
  else
    engine::logError("移除监听错误：事件{}没有对应的委托", EventTypeName(type));
}

void EventTable::reportRemoveMismatch(EventType type, const std::string& held,
                                      const std::string& removed) {
  engine::logError(
      "移除监听错误：尝试为事件{}移除不同类型的委托，当前委托类型为{}，要移除的委托类型为{}",
      EventTypeName(type), held, removed);
}

void EventTable::reportBroadcastMismatch(EventType type) {
  engine::logError("广播事件错误：事件{}对应委托具有不同的类型", EventTypeName(type));
}

// Built on first use, so callers do not depend on the initialisation order of other files.
EventTable& EventCenter::Table() {
  static EventTable table;
  return table;
}

}  // namespace game
