#include "map/ground/PathFinder.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/device/Log.h"

namespace {
// An open-list entry taken out: F and H at the maximum never win a choice.
constexpr int kGap = INT_MAX;
// Search numbers live in the top 30 bits of a stamp.
constexpr std::uint32_t kMaxSearchNumber = (1u << 30) - 1;
}  // namespace

int Node::GetTraversalCost(int dx, int dy) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const int straight = dx > dy ? dx - dy : dy - dx;
  return 10 * straight + 14 * std::min(dx, dy);
}

int Node::GetTraversalCost(engine::Vector2 location, engine::Vector2 otherLocation) {
  const float dx = std::fabs(location.x - otherLocation.x);
  const float dy = std::fabs(location.y - otherLocation.y);
  return static_cast<int>(std::ceil(10.0f * std::fabs(dx - dy) + 14.0f * std::min(dx, dy)));
}

PathFinder::PathFinder(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  stamps.assign(count, 0);
  cells.resize(count);
  tempNodes.assign(count, 0);
  // Room for the searches of a city's walks from the start, so the first
  // strolls do not grow the lists; a rare longer one grows them for good.
  const std::size_t across = static_cast<std::size_t>(width) + static_cast<std::size_t>(height);
  open.reserve(std::min(count, 4 * across));
  openNode.reserve(std::min(count, 4 * across));
  chain.reserve(64);
  result.reserve(across);
}

int PathFinder::HOf(int index) const {
  const int x = index / height, y = index - x * height;
  if (endOnCell) return Node::GetTraversalCost(x - endX, y - endY);
  return Node::GetTraversalCost(engine::Vector2(static_cast<float>(x), static_cast<float>(y)),
                                searchParameters.endLocation);
}

NodeState PathFinder::Touch(int index) {
  const std::uint32_t stamp = stamps[static_cast<std::size_t>(index)];
  if ((stamp >> 2) == searchNumber) return static_cast<NodeState>(stamp & 3u);
  cells[static_cast<std::size_t>(index)] = Cell{};
  const NodeState state = searchParameters.map->Data()[index] ? NodeState::Untested : NodeState::Closed;
  SetState(index, state);
  return state;
}

Node PathFinder::NodeAt(int x, int y) {
  Node n;
  if (!valid || x < 0 || y < 0 || x >= width || y >= height) return n;
  const int index = Index(x, y);
  n.State = Touch(index);
  const Cell& c = cells[static_cast<std::size_t>(index)];
  n.parentNode = c.parent;
  n.G = c.G;
  n.H = HOf(index);
  n.isWalkable = searchParameters.map->Data()[index] != 0;
  return n;
}

void PathFinder::Set(const SearchParameters& parameters) {
  searchParameters = parameters;
  if (++searchNumber > kMaxSearchNumber) {
    // The numbers came round: forget every earlier search.
    std::fill(stamps.begin(), stamps.end(), 0u);
    searchNumber = 1;
  }
  valid = false;
  startNode = endNode = -1;
  const BoolGrid* map = parameters.map;
  if (!map || map->Width() != width || map->Height() != height) {
    if (width > 0) engine::Debug::LogError("PathFinder: the searched grid does not match the finder's size");
    return;
  }
  const int sx = static_cast<int>(parameters.startLocation.x), sy = static_cast<int>(parameters.startLocation.y);
  const int ex = static_cast<int>(parameters.endLocation.x), ey = static_cast<int>(parameters.endLocation.y);
  if (sx < 0 || sy < 0 || sx >= width || sy >= height || ex < 0 || ey < 0 || ex >= width || ey >= height) return;
  endX = ex;
  endY = ey;
  endOnCell = parameters.endLocation.x == static_cast<float>(ex) && parameters.endLocation.y == static_cast<float>(ey);
  valid = true;
  startNode = Index(sx, sy);
  endNode = Index(ex, ey);
  Touch(startNode);
  SetState(startNode, NodeState::Open);
}

// Inlined: it sits in the neighbour loop.
[[gnu::always_inline]] inline void PathFinder::AppendOpen(int index, int h) {
  Cell& c = cells[static_cast<std::size_t>(index)];
  c.openSlot = static_cast<int>(openNode.size());
  open.push_back({c.G + h, h});
  openNode.push_back(index);
  ++openLive;
}

void PathFinder::CompactOpen() {
  std::size_t to = 0;
  for (std::size_t from = 0; from < openNode.size(); ++from) {
    if (open[from].F == kGap) continue;
    open[to] = open[from];
    openNode[to] = openNode[from];
    cells[static_cast<std::size_t>(openNode[to])].openSlot = static_cast<int>(to);
    ++to;
  }
  open.resize(to);
  openNode.resize(to);
}

const std::vector<Vec2i>& PathFinder::FindPath(bool consider_bias) {
  result.clear();
  open.clear();
  openNode.clear();
  openLive = 0;
  if (!valid) return result;

  // Neighbours in the finder's order; four of them with the bias.
  static constexpr int kEight[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  static constexpr int kFour[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  const int (*offsets)[2] = consider_bias ? kFour : kEight;
  const int offsetCount = consider_bias ? 4 : 8;
  // The same neighbours as steps in the node array, and what each step costs.
  int indexStep[8], stepCost[8];
  for (int k = 0; k < offsetCount; ++k) {
    indexStep[k] = offsets[k][0] * height + offsets[k][1];
    stepCost[k] = (offsets[k][0] != 0 && offsets[k][1] != 0) ? 14 : 10;
  }

  AppendOpen(startNode, HOf(startNode));
  chain.assign(1, Link{-1, kGap, kGap});
  scanned = 0;
  while (openLive > 0) {
    // The choice: the current choice starts as the first entry, and an entry
    // replaces it when its F is at most the choice's and its H is strictly
    // lower; a lower F alone does not. The sentinel gives way to the first
    // live entry, gaps never win.
    const std::size_t count = open.size();
    const Entry* entry = open.data();
    Link top = chain.back();
    auto wins = [&](std::size_t i) { return (entry[i].F <= top.F) & (entry[i].H < top.H); };
    for (std::size_t i = scanned; i < count; ++i) {
      if (wins(i)) {
        top = Link{static_cast<int>(i), entry[i].F, entry[i].H};
        chain.push_back(top);
      }
    }
    const std::size_t chosenAt = static_cast<std::size_t>(top.slot);
    const int current = openNode[chosenAt];
    Cell& from = cells[static_cast<std::size_t>(current)];
    from.openSlot = -1;
    open[chosenAt] = {kGap, kGap};
    --openLive;
    // Entries after the choice were compared with it; they are compared
    // again with the link before it.
    chain.pop_back();
    scanned = chosenAt + 1;
    while (!open.empty() && open.back().F == kGap) {
      open.pop_back();
      openNode.pop_back();
    }
    if (scanned > open.size()) scanned = open.size();
    if (open.size() > 64 && open.size() > 2 * static_cast<std::size_t>(openLive)) {
      CompactOpen();
      chain.resize(1);
      scanned = 0;
    }
    if (current == endNode) {
      GeneratePath();
      return result;
    }

    const int fx = current / height, fy = current - fx * height;
    const int fromG = from.G;
    // Neither array grows during a search, so their storage can be held here.
    std::uint32_t* const stamp = stamps.data();
    Cell* const cell = cells.data();
    const std::uint8_t* const map = searchParameters.map->Data();
    const std::uint32_t current_search = searchNumber << 2;
    // Away from the edges every neighbour is inside: no bounds to test.
    const bool edge = fx == 0 || fy == 0 || fx == width - 1 || fy == height - 1;
    for (int k = 0; k < offsetCount; ++k) {
      const int x = fx + offsets[k][0], y = fy + offsets[k][1];
      if (edge && (x < 0 || y < 0 || x >= width || y >= height)) continue;
      const int index = current + indexStep[k];
      NodeState state;
      if ((stamp[index] & ~3u) == current_search) {
        state = static_cast<NodeState>(stamp[index] & 3u);
      } else {
        cell[index] = Cell{};
        state = map[index] ? NodeState::Untested : NodeState::Closed;
        stamp[index] = current_search | static_cast<std::uint32_t>(state);
      }
      // Not walkable, or closed: passed over.
      if (state == NodeState::Closed) continue;
      const int g = fromG + stepCost[k];
      Cell& node = cell[index];
      if (state == NodeState::Open) {
        if (node.G <= g) continue;
      } else {
        stamp[index] = current_search | static_cast<std::uint32_t>(NodeState::Open);
      }
      node.G = g;
      node.parent = current;
      // Removed nodes stay Open and come back whenever a cheaper way shows up.
      if (node.openSlot >= 0) {
        const std::size_t slot = static_cast<std::size_t>(node.openSlot);
        open[slot].F = g + open[slot].H;
        if (slot < scanned) {
          // The chain before this entry stands; from here on it is scanned again.
          while (chain.back().slot >= static_cast<int>(slot)) chain.pop_back();
          scanned = slot;
        }
      } else {
        const int h = endOnCell ? Node::GetTraversalCost(x - endX, y - endY) : HOf(index);
        AppendOpen(index, h);
      }
    }
  }
  return result;
}

void PathFinder::GeneratePath() {
  result.clear();
  if (endNode < 0) return;
  // G falls strictly along the parents, so the chain ends; the bound is a
  // guard. Counted first, so the list is sized once and filled from its end.
  const Cell* const cell = cells.data();
  std::size_t length = 0;
  for (int node = endNode; node != startNode && node >= 0 && length < cells.size(); node = cell[node].parent) ++length;
  ReserveDoubling(result, length);
  result.resize(length);
  int node = endNode;
  for (std::size_t i = length; i-- > 0; node = cell[node].parent) {
    const int x = node / height;
    result[i] = {x, node - x * height};
  }
}

bool PathFinder::CheckPath() {
  if (!valid) return false;
  if (++floodNumber == 0) {
    std::fill(tempNodes.begin(), tempNodes.end(), 0u);
    floodNumber = 1;
  }
  // A cell is entered when the map lets it (after Set that is what "walkable
  // and not closed" comes to, the opened start included). Breadth first, so
  // a near goal is found before the flood spreads over the map.
  const std::uint8_t* map = searchParameters.map->Data();
  floodQueue.clear();
  floodQueue.push_back(startNode);
  for (std::size_t head = 0; head < floodQueue.size(); ++head) {
    const int cell = floodQueue[head];
    const int cx = cell / height, cy = cell - cx * height;
    const int around[4][3] = {{cx - 1, cy, cell - height}, {cx, cy + 1, cell + 1}, {cx + 1, cy, cell + height},
                              {cx, cy - 1, cell - 1}};
    for (const auto& a : around) {
      if (a[0] < 0 || a[1] < 0 || a[0] >= width || a[1] >= height) continue;
      const int index = a[2];
      std::uint32_t& mark = tempNodes[static_cast<std::size_t>(index)];
      if (mark == floodNumber || !map[index]) continue;
      mark = floodNumber;
      if (index == endNode) return true;
      floodQueue.push_back(index);
    }
  }
  return false;
}
