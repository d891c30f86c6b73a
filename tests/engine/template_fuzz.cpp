// Templates and scenes arrive in downloaded bundles: any bytes must give a
// template or a logged refusal, and instantiating must hold up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace {
// Reads every kind of field under a few common names.
class AnyFields : public engine::Component {
 public:
  void ReadFields(const engine::FieldReader& f) override {
    for (const char* key : {"tag", "peer", "target", "speed", "items", "color", "v", "child"}) {
      f.GetInt(key);
      f.GetFloat(key);
      f.GetBool(key);
      f.GetString(key);
      f.GetVector3(key);
      f.GetColor(key);
      f.GetRotation(key);
      f.GetIntList(key);
      f.GetStringList(key);
      f.GetNode(key);
      f.GetNodeList(key);
      f.Child(key).GetInt("x");
      f.Children(key);
    }
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    engine::ComponentRegistry::Register<AnyFields>("Probe");
    engine::SetLogLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)once;
  engine::LogCapture quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto t = engine::ObjectTemplate::FromJsonText(text, "fuzz");
  if (t) {
    auto root = engine::Instantiate(t);
    if (root) engine::DestroyImmediate(*root);
  }
  return 0;
}
