#pragma once
// The short class name of a type ("RoutineRunner" for ZVK::RoutineRunner),
// used to name the scene objects that singletons create for themselves.
#include <string>
#include <typeinfo>

namespace ZVK {

// Demangled name without namespaces or enclosing classes.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace ZVK
