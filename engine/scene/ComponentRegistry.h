#pragma once
// Component types by name, for templates and scene files.
//
// Register explicitly from a library's setup function:
//   engine::ComponentRegistry::Register<MyComponent>("MyComponent");
// or at namespace scope in the component's .cpp:
//   ENGINE_REGISTER_COMPONENT(MyComponent)
// (the macro runs at static initialisation; the .cpp must be linked in, which a
// static library only does when something else in that file is used).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register(std::string typeName) {
    static_assert(std::is_base_of_v<Component, T>);
    RegisterFactory(std::move(typeName), [] { return std::unique_ptr<Component>(new T()); }, detail::HooksOf<T>());
  }
  // Replaces an earlier factory of the same name.
  static void RegisterFactory(std::string typeName, Factory factory, std::uint8_t hooks);
  static bool IsRegistered(std::string_view typeName);
  static std::vector<std::string> Names();

  struct Entry {
    Factory factory;
    std::uint8_t hooks = 0;
  };
  static const Entry* Lookup(std::string_view typeName);
};

namespace detail {
template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) { ComponentRegistry::Register<T>(name); }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT_NAMED(Type, Name) \
  static const ::engine::detail::ComponentRegistrar<Type> engine_registrar_##Type##_{Name};
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_NAMED(Type, #Type)
