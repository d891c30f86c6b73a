#pragma once
// The pixels of a texture asset, for code that paints its own copy (RGBA bytes,
// row 0 at the bottom, as texture coordinates count). False, logged, when the
// texture's bytes are not an image.
#include <cstdint>
#include <vector>

namespace engine {

class Texture2D;

bool DecodeTexturePixels(const Texture2D& texture, int& width, int& height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
