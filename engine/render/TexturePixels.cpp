/*
 * Decodes a texture's encoded bytes to four channels per pixel and turns the rows over, so that
 * the output begins with the bottom row.
 */
#include "engine/render/TexturePixels.h"

#include <stb/stb_image.h>

#include <cstring>

#include "engine/device/Log.h"
#include "engine/resources/Asset.h"

namespace engine {

bool DecodeTexturePixels(const Texture2D& texture, int& width, int& height, std::vector<std::uint8_t>& rgba) {
  const auto& bytes = texture.encoded();
  int w = 0, h = 0, n = 0;
  unsigned char* data = bytes.empty()
                            ? nullptr
                            : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  // The outputs are still untouched here, so a failed call leaves the caller's values as they
  // were.
  if (!data) {
    Log(LogLevel::Warning, "Texture " + texture.name() + ": not an image; nothing to paint on");
    return false;
  }
  width = w;
  height = h;
  rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // stb_image puts the top row first by default, so source row y goes to row h - 1 - y: with h =
  // 4, row 0 lands in row 3.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4, data + static_cast<std::size_t>(y) * w * 4,
                static_cast<std::size_t>(w) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
