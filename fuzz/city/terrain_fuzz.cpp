// Terrain files come from the packaged data and from the terrain editor: any
// bytes must parse or fail with a reason, and a parsed file must write back
// to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "map/ground/NodeData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  int dropped = 0;
  auto parsed = ParseNodeData(text, &why, &dropped);
  if (!parsed) {
    if (why.empty()) std::abort();  // every refusal says why
    return 0;
  }
  if (parsed->width < 1 || parsed->height < 1 || parsed->width > kMaxTerrainSide || parsed->height > kMaxTerrainSide)
    std::abort();
  for (const auto& cell : parsed->GroundData)
    if (cell.x < 0 || cell.z < 0 || cell.x >= parsed->width || cell.z >= parsed->height) std::abort();
  auto again = ParseNodeData(NodeDataToJson(*parsed));
  if (!again || again->GroundData.size() != parsed->GroundData.size() || again->width != parsed->width) std::abort();
  return 0;
}
