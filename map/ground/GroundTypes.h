#pragma once
// Small value types of the ground grid: an integer cell position and a dense
// width x height array indexed [x][z] (x first), stored flat so a rebuild is
// one allocation and a lookup is one multiply.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Makes room for n elements, at least doubling: lists kept from one search to
// the next (walks, open lists) then grow seldom as the searches lengthen.
template <class T>
void ReserveDoubling(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

// A cell (x, 0, z) of the current map; y is carried along but never counts.
struct Vec3i {
  int x = 0, y = 0, z = 0;
  constexpr Vec3i() = default;
  constexpr Vec3i(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
  friend constexpr bool operator==(Vec3i a, Vec3i b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  friend constexpr bool operator!=(Vec3i a, Vec3i b) { return !(a == b); }
};

struct Vec2i {
  int x = 0, y = 0;
  constexpr Vec2i() = default;
  constexpr Vec2i(int x_, int y_) : x(x_), y(y_) {}
  friend constexpr bool operator==(Vec2i a, Vec2i b) { return a.x == b.x && a.y == b.y; }
  friend constexpr bool operator!=(Vec2i a, Vec2i b) { return !(a == b); }
};

template <class T>
class Grid2D {
 public:
  Grid2D() = default;
  Grid2D(int width, int height, T fill) { Assign(width, height, fill); }

  void Assign(int width, int height, T fill) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
  }
  void Fill(T value) { cells_.assign(cells_.size(), value); }
  void Clear() {
    cells_.clear();
    cells_.shrink_to_fit();
    width_ = height_ = 0;
  }
  // Copies another grid's cells into this one, reusing the storage.
  void CopyFrom(const Grid2D& other) {
    width_ = other.width_;
    height_ = other.height_;
    cells_.assign(other.cells_.begin(), other.cells_.end());
  }

  bool Empty() const { return cells_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }

  // grid[x][z]; the caller keeps x and z inside.
  T* operator[](int x) { return cells_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_); }
  const T* operator[](int x) const {
    return cells_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_);
  }
  T& At(int x, int z) { return (*this)[x][z]; }
  const T& At(int x, int z) const { return (*this)[x][z]; }
  T* Data() { return cells_.data(); }
  const T* Data() const { return cells_.data(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<T> cells_;
};

// Booleans as bytes: addressable, and no vector<bool> proxies in hot loops.
using BoolGrid = Grid2D<std::uint8_t>;
using IntGrid = Grid2D<int>;

// The largest cell coordinate of either sign the map takes. Grids are at most
// 1,024 cells a side, and item sizes and the widening search rings add to a
// cell: within this bound that arithmetic stays far from int overflow. A saved
// or authored coordinate outside it is refused before any cell is computed.
inline constexpr int kMaxCellCoordinate = 1 << 16;
inline bool CellCoordinateInRange(double v) {
  return std::isfinite(v) && v >= -kMaxCellCoordinate && v <= kMaxCellCoordinate;
}
// A rounded coordinate as a cell: NaN reads as 0 and anything past the bound
// stops at it, so a float that slipped past the checks is never an
// out-of-range conversion.
inline int ClampCell(double rounded) {
  if (!(rounded == rounded)) return 0;
  if (rounded < -kMaxCellCoordinate) return -kMaxCellCoordinate;
  if (rounded > kMaxCellCoordinate) return kMaxCellCoordinate;
  return static_cast<int>(rounded);
}

// The cell conventions in use on the map: an item's cell rounds its position
// up, sizes and ground hits truncate toward zero, drag targets round down.
inline Vec3i CeilCell(float x, float z) { return {ClampCell(std::ceil(x)), 0, ClampCell(std::ceil(z))}; }
inline Vec3i TruncateCell(float x, float z) { return {ClampCell(std::trunc(x)), 0, ClampCell(std::trunc(z))}; }
inline Vec3i FloorCell(float x, float z) { return {ClampCell(std::floor(x)), 0, ClampCell(std::floor(z))}; }
