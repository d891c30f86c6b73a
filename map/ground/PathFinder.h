#pragma once
// Best-first search over grid cells with A*-style costs (10 straight, 14
// diagonal) and a four-direction flood for reachability. Its choice rule,
// neighbour order and re-opening are what characters visibly walk, so they are
// kept as they are even where a textbook A* would pick a shorter way.
// Nodes are made once per finder; a search touches only the cells it visits
// (each node carries the number of the search that last initialised it), and
// the open list, flood stack and result keep their storage between searches.
// Main thread only.
#include <cstdint>
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/math/Vector2.h"

// Start, goal and passable cells of one search. `map` is borrowed: it must
// live until the search has run.
struct SearchParameters {
  engine::Vector2 startLocation{1, 1};
  engine::Vector2 endLocation{1, 1};
  const BoolGrid* map = nullptr;

  SearchParameters() = default;
  SearchParameters(engine::Vector2 start, engine::Vector2 end, const BoolGrid* m)
      : startLocation(start), endLocation(end), map(m) {}
};

enum class NodeState : std::uint8_t { Untested = 0, Open = 1, Closed = 2 };

// A node as a search sees it (NodeAt); the finder stores its nodes packed.
struct Node {
  int parentNode = -1;  // index of the cell this one was reached from
  int G = 0;
  int H = 0;  // traversal cost to the goal of the current search
  NodeState State = NodeState::Closed;
  bool isWalkable = false;

  int F() const { return G + H; }

  // 10 per straight step, 14 per diagonal step (ceiling of the float form).
  static int GetTraversalCost(engine::Vector2 location, engine::Vector2 otherLocation);
  static int GetTraversalCost(int dx, int dy);
};

class PathFinder {
 public:
  PathFinder(int width, int height);

  // Prepares a search: every node reads as fresh from the map, the start is
  // opened whatever the map says. A start or goal outside the finder, or a map
  // of another size, makes the search answer empty / false.
  void Set(const SearchParameters& parameters);

  // The walk from start to goal, goal last, start not included; empty when
  // the goal cannot be reached. The list is reused by the next search.
  const std::vector<Vec2i>& FindPath(bool consider_bias);

  // Whether the goal is reachable from the start in four directions.
  bool CheckPath();

  int width = 0;
  int height = 0;

  // The node of a cell as the current search sees it (tests read G and parents).
  Node NodeAt(int x, int y);

 private:
  // Per cell: the search that last initialised it (times four) plus its
  // state, kept apart from the rest so the first test of a neighbour reads a
  // small array. A cell is passable exactly when it is not Closed: the only
  // impassable cell that can be open is the start, and nothing is cheaper
  // to reach than the start.
  struct Cell {
    int parent = -1;
    int G = 0;
    int openSlot = -1;  // place in the open list; -1 when not in it
  };
  int Index(int x, int y) const { return x * height + y; }
  NodeState Touch(int index);
  void SetState(int index, NodeState state) {
    stamps[static_cast<std::size_t>(index)] = (searchNumber << 2) | static_cast<std::uint32_t>(state);
  }
  int HOf(int index) const;
  void GeneratePath();
  void AppendOpen(int index, int h);
  void CompactOpen();

  std::vector<std::uint32_t> stamps;
  std::vector<Cell> cells;
  SearchParameters searchParameters;
  std::uint32_t searchNumber = 0;
  bool valid = false;
  int startNode = -1;
  int endNode = -1;
  int endX = 0, endY = 0;
  bool endOnCell = true;  // the goal has whole coordinates (the integer cost serves)

  // The open list in its order: F and H side by side, so the choice scan
  // reads one packed pair per entry, and the nodes apart. A removed entry
  // stays as a gap (F and H at the maximum, which never wins a choice) until
  // the gaps are compacted, so the order of the others never changes.
  struct Entry {
    int F, H;
  };
  std::vector<Entry> open;
  std::vector<int> openNode;
  int openLive = 0;
  // The choice scan kept from one pick to the next: the chain of entries that
  // replaced the choice in list order (a sentinel first) and how far the list
  // has been scanned. Only what lies behind a change is scanned again: a
  // removed choice, an entry whose F fell, new entries at the end.
  struct Link {
    int slot, F, H;
  };
  std::vector<Link> chain;
  std::size_t scanned = 0;
  std::vector<int> floodQueue;
  std::vector<std::uint32_t> tempNodes;  // flood marks: equal to floodNumber when marked
  std::uint32_t floodNumber = 0;
  std::vector<Vec2i> result;
};
