// The XML reader on arbitrary bytes: decode, parse, and walk every element
// through the typed readers.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/device/Log.h"
#include "framework/utils/XMLTool.h"

namespace {

// Recursion stops at a null node or past depth 64, so deeply nested input cannot exhaust the stack
// here. The root counts as depth 0.
void Walk(pugi::xml_node node, int depth) {
  using ZVK::XMLTool;
  if (!node || depth > 64) return;
  for (pugi::xml_attribute a : node.attributes()) {
    // Each attribute goes through all the typed getters whatever its text looks like, so letters
    // or oversized numbers reach the number conversions too. The results are dropped: the run only
    // has to survive them.
    XMLTool::GetIntAttribute(node, a.name(), 0);
    XMLTool::GetLongAttribute(node, a.name(), 0);
    XMLTool::GetShortAttribute(node, a.name(), 0);
    XMLTool::GetByteAttribute(node, a.name(), 0);
    XMLTool::GetFloatAttribute(node, a.name(), 0);
    XMLTool::GetDoubleAttribute(node, a.name(), 0);
    XMLTool::GetBoolAttribute(node, a.name(), false);
    XMLTool::GetVector3Attribute(node, a.name());
    XMLTool::GetVInt3Attribute(node, a.name(), {});
    XMLTool::GetColorAttribute(node, a.name(), {});
    XMLTool::HasAttribute(node, a.name());
  }
  XMLTool::GetNodeList(node, "server");
  XMLTool::ContainsKey(node, "publish");
  for (pugi::xml_node child : node.children()) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One capture serves all runs in the process; it is emptied at the start of each so messages do
  // not pile up.
  static engine::LogCapture quiet;  // parse errors are expected; keep them off the output
  quiet.Clear();
  const std::string text = ZVK::XMLTool::ToString(std::span<const std::uint8_t>(data, size));
  ZVK::XMLParser parser;
  if (parser.Parse(text)) Walk(parser.Root(), 0);
  return 0;
}
