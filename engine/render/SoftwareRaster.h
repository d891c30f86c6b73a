#pragma once
// Draws a frame's draw list on the CPU, for screenshots of headless runs: the same
// passes, sort, blending and textures (PNG decoded with stb_image, nearest texel)
// as the window, without a GPU. Glyphs have no atlas headless, so text shows as
// solid boxes in its colour, which is enough to see layout. Slow: for screenshots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// RGBA rows, top row first, of a width x height screen.
void RasteriseDrawList(const DrawList& list, int width, int height, std::vector<std::uint8_t>& rgba);
// The same written as PNG (atomically). False, logged, when the file cannot be written.
bool WriteDrawListPng(const DrawList& list, int width, int height, const std::filesystem::path& file);
// PNG bytes of RGBA pixels, top row first.
bool EncodePng(const std::uint8_t* rgba, int w, int h, std::string& out);
// Encodes and writes a screenshot through the checked writer; `how` ends its log line.
bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int w, int h, const char* how = "");

}  // namespace engine
