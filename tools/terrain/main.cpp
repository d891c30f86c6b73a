// terraingen: writes a map's terrain file "Data/OrigalTerrain/<map>.json"
// from a short description of its areas as rectangles.
//
//   terraingen <description.txt> <out.json>
//
// Description, one statement per line, '#' starts a comment:
//   map <id> <width> <height>
//   area <a> <x0>-<x1> <z0>-<z1>     every cell of the rectangle gets area a
//   unlisted <x0>-<x1> <z0>-<z1>     the rectangle's cells are left out of the file
// Later statements win where rectangles overlap. Cells no statement names are
// left out. Cells are written x ascending, then z ascending.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "map/ground/NodeData.h"
#include "framework/utils/AtomicFile.h"

namespace {

bool ReadRange(const std::string& text, int& from, int& to) {
  return std::sscanf(text.c_str(), "%d-%d", &from, &to) == 2 && from <= to;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: terraingen <description.txt> <out.json>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "terraingen: cannot read " << argv[1] << "\n";
    return 1;
  }
  NodeData data;
  std::vector<int> cells;  // area per cell, INT32_MIN for unlisted
  constexpr int kUnlisted = -2147483647 - 1;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << argv[1] << ":" << lineNo << ": " << why << "\n";
    return 1;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    if (verb == "map") {
      if (!(words >> data.map >> data.width >> data.height)) return fail("map wants <id> <width> <height>");
      if (data.width <= 0 || data.height <= 0 || data.width > kMaxTerrainSide || data.height > kMaxTerrainSide)
        return fail("size out of range");
      cells.assign(static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height), kUnlisted);
      continue;
    }
    if (cells.empty()) return fail("\"map\" must come first");
    int area = kUnlisted;
    if (verb == "area") {
      if (!(words >> area)) return fail("area wants <a> <x0>-<x1> <z0>-<z1>");
    } else if (verb != "unlisted") {
      return fail("unknown statement " + verb);
    }
    std::string xs, zs;
    int x0, x1, z0, z1;
    if (!(words >> xs >> zs) || !ReadRange(xs, x0, x1) || !ReadRange(zs, z0, z1)) return fail("bad rectangle");
    if (x0 < 0 || z0 < 0 || x1 >= data.width || z1 >= data.height) return fail("rectangle outside the map");
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells[static_cast<std::size_t>(x) * data.height + z] = area;
  }
  if (cells.empty()) return fail("no map statement");
  for (int x = 0; x < data.width; ++x)
    for (int z = 0; z < data.height; ++z)
      if (int a = cells[static_cast<std::size_t>(x) * data.height + z]; a != kUnlisted) data.GroundData.push_back({x, z, a});
  std::string error;
  if (!ZVK::AtomicFile::Write(argv[2], NodeDataToJson(data), error)) {
    std::cerr << "terraingen: " << error << "\n";
    return 1;
  }
  return 0;
}
