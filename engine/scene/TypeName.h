#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// A readable class name: demangled, without namespaces ("game::GameController" ->
// "GameController").
std::string readableTypeName(const std::type_info& type);

template <class T>
std::string typeNameOf() {
  return readableTypeName(typeid(T));
}

}  // namespace engine
