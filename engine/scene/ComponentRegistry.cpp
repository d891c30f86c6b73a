/*
 * Maps component type names to their factory and per-frame hook bits in one table that
 * registration fills and lookups read.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {
// Built on first call, so registrars running during static initialisation find it ready. The
// transparent comparator lets a string_view be looked up directly.
std::map<std::string, ComponentRegistry::Entry, std::less<>>& Table() {
  static std::map<std::string, ComponentRegistry::Entry, std::less<>> table;
  return table;
}
}  // namespace

void ComponentRegistry::RegisterFactory(std::string typeName, Factory factory, std::uint8_t hooks) {
  Table()[std::move(typeName)] = Entry{std::move(factory), hooks};
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) { return Lookup(typeName) != nullptr; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

const ComponentRegistry::Entry* ComponentRegistry::Lookup(std::string_view typeName) {
  auto& t = Table();
  auto it = t.find(typeName);
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine
