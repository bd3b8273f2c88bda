#include "engine/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string readableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Strip the namespace of the outer name only; template arguments keep theirs.
  const size_t templateStart = full.find('<');
  const std::string head = full.substr(0, templateStart);
  const size_t lastScope = head.rfind("::");
  if (lastScope == std::string::npos) return full;
  return full.substr(lastScope + 2);
}

}  // namespace engine
