/*
 * Finds a path between two cells of a walkability grid, or just tells whether one exists. Set
 * prepares a search by raising searchNumber and checking the grid and both cells; FindPath or
 * CheckPath then works on it. Nodes are not wiped between searches: Touch resets a node the first
 * time a search reaches it, so read a node's fields only after Touch. An index splits into x =
 * index / height and y = index % height.
 */
#include "city/ground/PathFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"

// Cost of the shortest eight-way route on open ground, 10 a straight step and 14 a diagonal one.
// For dx 5 and dy -2 that is 2 diagonals and 3 straights, 28 + 30 = 58.
int Node::GetTraversalCost(int dx, int dy) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const int straight = dx > dy ? dx - dy : dy - dx;
  return 10 * straight + 14 * std::min(dx, dy);
}

int Node::GetTraversalCost(engine::Vector2 location, engine::Vector2 otherLocation) {
  const float dx = std::fabs(location.x - otherLocation.x);
  const float dy = std::fabs(location.y - otherLocation.y);
  // Rounds up to a whole cost: dx 1.25 and dy 0 give 12.5, so 13.
  return static_cast<int>(std::ceil(10.0f * std::fabs(dx - dy) + 14.0f * std::min(dx, dy)));
}

PathFinder::PathFinder(int w, int h) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  nodes.resize(count);
  tempNodes.assign(count, 0);
}

Node& PathFinder::Touch(int index) {
  Node& n = nodes[static_cast<std::size_t>(index)];
  if (n.search != searchNumber) {
    n.search = searchNumber;
    n.parentNode = -1;
    n.G = 0;
    n.inOpenList = false;
    // Walkability is read once per search, so a later change to the grid is not seen for nodes
    // already touched. The grid is held by pointer and has to outlive the search.
    n.isWalkable = searchParameters.map->Data()[index] != 0;
    n.State = n.isWalkable ? NodeState::Untested : NodeState::Closed;
    const int x = index / height, y = index % height;
    n.H = endOnCell ? Node::GetTraversalCost(x - endX, y - endY)
                    : Node::GetTraversalCost(engine::Vector2(static_cast<float>(x), static_cast<float>(y)),
                                             searchParameters.endLocation);
  }
  return n;
}

const Node& PathFinder::NodeAt(int x, int y) {
  static const Node none;
  // Cells outside the grid, or a search that Set turned down, give a shared default node instead
  // of an index out of range.
  if (!valid || x < 0 || y < 0 || x >= width || y >= height) return none;
  return Touch(Index(x, y));
}

void PathFinder::Set(const SearchParameters& parameters) {
  searchParameters = parameters;
  if (++searchNumber == 0) {
    // After four billion searches the numbers come round: forget them all.
    for (Node& n : nodes) n.search = 0;
    searchNumber = 1;
  }
  // Stays false if a check below fails; FindPath then returns an empty path and CheckPath false.
  valid = false;
  startNode = endNode = -1;
  const BoolGrid* map = parameters.map;
  if (!map || map->Width() != width || map->Height() != height) {
    if (width > 0) engine::Debug::LogError("PathFinder: the searched grid does not match the finder's size");
    return;
  }
  // The casts cut towards zero, so 3.7 becomes cell 3.
  const int sx = static_cast<int>(parameters.startLocation.x), sy = static_cast<int>(parameters.startLocation.y);
  const int ex = static_cast<int>(parameters.endLocation.x), ey = static_cast<int>(parameters.endLocation.y);
  if (sx < 0 || sy < 0 || sx >= width || sy >= height || ex < 0 || ey < 0 || ex >= width || ey >= height) return;
  endX = ex;
  endY = ey;
  // An end point with a fraction keeps its exact place for H, through the float cost; a whole one
  // uses the integer cost.
  endOnCell = parameters.endLocation.x == static_cast<float>(ex) && parameters.endLocation.y == static_cast<float>(ey);
  valid = true;
  startNode = Index(sx, sy);
  endNode = Index(ex, ey);
  // Opens the start even if its own cell is blocked, so a search can lead out of it.
  Touch(startNode).State = NodeState::Open;
}

// Needs a new Set before each call: a second run would meet nodes still Open with their old G and
// skip them. The returned reference is to a member that the next call overwrites.
const std::vector<Vector2Int>& PathFinder::FindPath(bool consider_bias) {
  result.clear();
  openList.clear();
  if (!valid) return result;

  // Neighbours in the finder's order; four of them with the bias.
  static constexpr int kEight[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  static constexpr int kFour[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  const int (*offsets)[2] = consider_bias ? kFour : kEight;
  const int offsetCount = consider_bias ? 4 : 8;

  openList.push_back(startNode);
  nodes[static_cast<std::size_t>(startNode)].inOpenList = true;
  while (!openList.empty()) {
    // The choice: an entry wins when its F is at most the choice's and its H
    // is strictly lower; a lower F alone does not.
    std::size_t chosenAt = 0;
    const Node* chosen = &nodes[static_cast<std::size_t>(openList[0])];
    const std::size_t count = openList.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Node& entry = nodes[static_cast<std::size_t>(openList[i])];
      // With a choice of F 40 and H 30, an entry of F 40 and H 20 wins, while one of F 30 and H 30
      // does not.
      if (entry.F() <= chosen->F() && entry.H < chosen->H) {
        chosen = &entry;
        chosenAt = i;
      }
    }
    const int current = openList[chosenAt];
    openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(chosenAt));
    // The reference stays good through the neighbour loop because nodes is not resized after
    // construction.
    Node& from = nodes[static_cast<std::size_t>(current)];
    from.inOpenList = false;
    // When start and end are the same cell, this is met at once and the path is empty.
    if (current == endNode) {
      GeneratePath();
      openList.clear();
      return result;
    }

    const int fx = current / height, fy = current % height;
    for (int k = 0; k < offsetCount; ++k) {
      const int x = fx + offsets[k][0], y = fy + offsets[k][1];
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const int index = Index(x, y);
      Node& node = Touch(index);
      if (!node.isWalkable || node.State == NodeState::Closed) continue;
      // The two cells beside a diagonal step are not looked at, so a path may pass between blocked
      // corners.
      const int g = from.G + ((offsets[k][0] != 0 && offsets[k][1] != 0) ? 14 : 10);
      if (node.State == NodeState::Open) {
        // An equal cost keeps the old parent. The start has G 0, so it never gains a parent.
        if (node.G <= g) continue;
      } else {
        node.State = NodeState::Open;
      }
      node.G = g;
      node.parentNode = current;
      // Removed nodes stay Open and come back whenever a cheaper way shows up.
      if (!node.inOpenList) {
        node.inOpenList = true;
        openList.push_back(index);
      }
    }
  }
  return result;
}

// The path leaves out the start and includes the end: from (0, 0) straight to (2, 0) it is (1, 0),
// (2, 0).
void PathFinder::GeneratePath() {
  result.clear();
  if (endNode < 0) return;
  // G falls strictly along the parents, so the chain ends; the bound is a guard.
  int node = endNode;
  std::size_t guard = nodes.size();
  while (node != startNode && node >= 0 && guard-- > 0) {
    result.push_back({node / height, node % height});
    node = nodes[static_cast<std::size_t>(node)].parentNode;
  }
  std::reverse(result.begin(), result.end());
}

// Floods in four directions only, so an end that can be reached just by a diagonal step gives
// false although FindPath(false) finds it. The flood has its own marks and leaves the nodes' State
// and G alone, so it may run before FindPath on the same Set.
bool PathFinder::CheckPath() {
  if (!valid) return false;
  // Raising the number makes all old marks stale without clearing them; only when it wraps to 0
  // are they wiped.
  if (++floodNumber == 0) {
    std::fill(tempNodes.begin(), tempNodes.end(), 0u);
    floodNumber = 1;
  }
  static constexpr int kFour[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  floodStack.clear();
  floodStack.push_back(startNode);
  while (!floodStack.empty()) {
    const int cell = floodStack.back();
    floodStack.pop_back();
    const int cx = cell / height, cy = cell % height;
    for (const auto& o : kFour) {
      const int x = cx + o[0], y = cy + o[1];
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const int index = Index(x, y);
      std::uint32_t& mark = tempNodes[static_cast<std::size_t>(index)];
      if (mark == floodNumber) continue;
      const Node& node = Touch(index);
      if (!node.isWalkable || node.State == NodeState::Closed) continue;
      // Marked when pushed, not when popped, so that several neighbours do not push the same cell.
      mark = floodNumber;
      if (index == endNode) return true;
      floodStack.push_back(index);
    }
  }
  return false;
}
