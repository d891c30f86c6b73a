#pragma once
// The cell grid of the current map: the terrain of each map (which cells
// exist and to which unlockable area each belongs), a stack of occupancy
// layers (which item holds which cell) and the merged grids derived from both,
// which the position checks, free-cell searches, path finder and walkers read.
// GroundManager is the world scene's component around it; this class holds
// everything that runs without a scene, so tests and tools use it directly.
// Main thread only. Grids are dense width x height arrays indexed [x][z].
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/ground/GroundItem.h"
#include "map/ground/GroundLayer.h"
#include "map/ground/GroundTypes.h"
#include "map/ground/NodeData.h"
#include "map/ground/PathFinder.h"
#include "engine/core/Hook.h"
#include "engine/math/Color.h"
#include "framework/core/Delegate.h"
#include "framework/core/EventManager.h"

// The configuration numbers the grid reads, taken from the tables at DoInit.
struct GroundConfig {
  int GroundLayerMax = 1;                   // editor row 0
  int GetRandomFreePositionForItemLoopTime = 0;  // editor row 0
  std::vector<int> excludeLayerNodeCheck;   // ex_global row 0
  int dragMargin = 0;                       // global 66
  int wanderDistanceSqr = 0;                // global 78
  int outerCellsRangeLimit = 0;             // global 115

  static GroundConfig FromTables();
};

class GroundGrid : public ZVK::EventOwner {
 public:
  enum class Action { ADD = 0, REMOVE = 1 };

  // A found walk: the cells from the first step to the goal, start excluded.
  struct Path {
    std::vector<Vec3i> nodes;
    float GetDistanceAlongPath() const;
  };

  // What the grid asks of the subsystems above it. Each is installed by its
  // owner (the city scene or app/); unset, the grid goes without.
  struct Hooks {
    // The scene manager's placed items, in list order (UpdateAllNodes).
    engine::Hook<std::vector<GroundItem*>()> sceneItems;
    // The item's tap-up bounce through the panel manager.
    engine::Hook<void(GroundItem& item, bool soft)> playTapBounce;
    // The map's start cell; unset, the current map's tutorial_point.
    engine::Hook<std::optional<Vec3i>()> mapStartPoint;
    // Whether an area type of the current map is unlocked; unset, the player data store.
    engine::Hook<std::optional<bool>(int areaType)> areaUnlocked;
    // The unlocked area types of the current map; unset, the player data store.
    engine::Hook<std::optional<std::vector<int>>()> unlockedAreaTypes;
    // Runs after the area cell lists were rebuilt (the random-resource timers re-initialise).
    engine::Hook<void()> areaNodesRefreshed;
    // Text of a terrain file by resources path and suffix; unset, the asset manager.
    engine::Hook<std::optional<std::string>(const std::string& path, const std::string& suffix)> loadText;
    // Uniform integer in [min, max); unset, the framework's random source.
    engine::Hook<int(int min, int max)> randomRange;
    // Uniform float in [0, 1]; unset, the framework's random source.
    engine::Hook<float()> randomValue;
    // Writes an editor terrain file; unset, the file system under the editor save folder.
    engine::Hook<bool(const std::string& path, const std::string& text)> saveText;
  };
  Hooks hooks;
  GroundConfig config;

  GroundGrid() = default;
  GroundGrid(const GroundGrid&) = delete;
  GroundGrid& operator=(const GroundGrid&) = delete;
  virtual ~GroundGrid();

  // ---------------------------------------------------------------- terrain and layers
  std::map<int, NodeData> TerrainDatas;
  NodeData CurNodeData;
  int nodeWidth() const { return CurNodeData.width; }
  int nodeHeight() const { return CurNodeData.height; }

  std::vector<GroundLayer> groundLayers;
  BoolGrid existNodes, walkableNodes, emptyOrDragableNodes, activeNode;
  IntGrid areaNodes;
  BoolGrid cur_emptyOrDragableNodes, cur_walkableNodes, cur_activeNode;
  std::map<int, engine::Color> LayerColorDic;

  // The grid part of DoInit: search objects, terrain of the map made
  // current, the reachability path finder, layer colours. Reads the
  // configuration from the tables first unless `keepConfig`.
  void InitGrid(int curMapId, bool keepConfig = false);
  // Loads and caches one map's terrain; false when it is missing or unreadable.
  bool Load(int map_id);
  // Makes a cached terrain current. A map without a terrain becomes current
  // as an empty grid of its own id, so nothing of the previous map stays.
  void SetCurTerrain(int map);
  void InitLayerColor();
  engine::Color GetLayerColor(int layer) const;

  void UpdateAllNodes();
  void UpdateBaseItemNodes(GroundItem& item, Action action, bool use_tween = false, bool softTweenAni = false);
  void UpdateBaseItemNodes(GroundItem& item, Vec3i endPos, Action action, bool use_tween = false);
  bool AddNodes(int x, int z, int layer, int instanceId, bool walkable, bool dragable);
  bool RemoveNodes(int x, int z, int layer, double instanceId);
  void GetNodesInfo(bool& exist, bool& walkable, bool& dragable, int x, int z, int layer, double tar_ins_id,
                    double finder_ins_id) const;
  // Everything of the world scene: cache, layers, merged grids, search objects, area lists.
  void DisableGrid();

  // Editor operations: every map with priority above 0, and every cached map's file.
  void Load();
  void Save();

  // ---------------------------------------------------------------- checks (position, area)
  bool CheckNodesExist(int x, int z, int layer, double tar_ins_id, double finder_ins_id, bool use_exclude_layer) const;
  bool CheckNodesExist(int x, int z, int layer, std::vector<int>& exist_inds, double tar_ins_id,
                       double finder_ins_id, bool use_exclude_layer) const;
  bool CheckPosActive(int x, int z, int layer, bool allow_exist_item, double tar_ins_id, double finder_ins_id) const;
  bool CheckPosActive(int x, int z, std::vector<int>& exist_inds, int layer, bool allow_exist_item,
                      double tar_ins_id, double finder_ins_id) const;
  bool CheckRangePosActive(Vec3i position, int sizeX, int sizeZ, int layer, double instanceId,
                           bool allow_exist_item) const;
  bool CheckRangePosActive(Vec3i position, int sizeX, int sizeZ, int layer, std::vector<int>& exist_inds,
                           double instanceId) const;
  bool CheckPosWalkable(int x, int z) const;
  engine::Vector3 CheckNodeOutOfDrag(engine::Vector3 vector) const;
  bool CheckNodeEmpty(int x, int z) const;
  std::vector<int> GetAllLayerItemInstanceId(int x, int z) const;

  bool GetActivePosNearPos(Vec3i position, Vec3i& outputPos, int sizeX, int sizeZ, int instanceId,
                           bool allow_exist_item, bool check_path_start_point);
  bool GetWalkablePosNearPos(Vec3i position, Vec3i& outputPos, int sizeX, int sizeZ,
                             bool considerTargetPos);
  bool GetRandomFreePositionForItem(const GroundItem& item, int sizeX, int sizeZ, Vec3i& outputPos);
  bool GetRandomFreePositionForItemMpl(const GroundItem& item, int sizeX, int sizeZ, Vec3i& outputPos,
                                       std::vector<int>& repeat);

  std::vector<Vec3i> UnLockAreaNodesList;
  std::map<int, std::vector<Vec3i>> UnLockAreaNodesDic;
  std::map<int, std::vector<Vec3i>> AreaFreeNodeDic;
  bool isAreaNodesInit = false;
  void InitAreaNodes();
  void RefreshAreaNodes(const ZVK::EventArgs& args);
  void DestroyAreaNodes();
  void RefreshAreaFreeNodes(int _area_id);

  // ---------------------------------------------------------------- paths and reachability
  std::unique_ptr<SearchParameters> _CheckSearchParameter;
  std::unique_ptr<PathFinder> _CheckPathFinder;

  Path GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
               Vec3i endPoint, bool avoid_item);
  // The same into a path the caller keeps, so repeated searches allocate nothing.
  void GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
               Vec3i endPoint, bool avoid_item, Path& out);
  Path GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
               Vec3i endPoint, const BoolGrid& _nodes);
  std::optional<Path> GetPath(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                              const std::vector<Vec3i>& endPoints, const std::vector<Vec3i>& tarItemPoints);

  bool CheckPath(Vec3i startPoint, Vec3i endPoint, bool avoid_item, bool check_dragable);
  bool CheckPath(Vec3i startPoint, Vec3i endPoint, const BoolGrid& _nodes);
  bool CheckPath(Vec3i startPoint, Vec3i endPoint, const std::vector<Vec3i>& tarItemPoints,
                 bool check_dragable);
  bool CheckPath(Vec3i startPoint, const std::vector<Vec3i>& endPoints,
                 const std::vector<Vec3i>& tarItemPoints, bool check_dragable);

  // ---------------------------------------------------------------- neighbours
  Vec3i GetMapStartPointInt() const;
  bool IsAreaUnlocked(int areaType) const;
  int RandomRange(int min, int max) const;
  float RandomValue() const;

  // Text of the terrain file of a map, as the loader reads it.
  static std::string TerrainPath(int map_id) { return "Data/OrigalTerrain/" + std::to_string(map_id); }

 private:
  void PathOnGrid(PathFinder& pathFinder, SearchParameters& searchParameter, Vec3i startPoint,
                  Vec3i endPoint, const BoolGrid& grid, Path& out);
  void RecomputeMergedCell(int x, int z);
  bool ClaimCell(int x, int z, int layer, int instanceId, bool walkable, bool dragable, bool& outside);
  bool ReleaseCell(int x, int z, int layer, double instanceId, bool& outside);
  void BuildEmptyGrids(int width, int height);
  const BoolGrid& SourceGrid(bool avoid_item, bool check_dragable) const;
  BoolGrid& ScratchGrid(bool avoid_item, bool check_dragable);
  static void SetCell(BoolGrid& grid, Vec3i cell, bool value);
  void LogOutside(const char* what, int x, int z, int instanceId) const;

  BoolGrid pathNodes;     // the copy a path search runs on
  BoolGrid checkNodes;    // the copy a reachability test runs on
  std::vector<Vec3i> candidates;
  std::vector<int> randomTried;  // the cells a random pick tried, kept so a stroll allocates nothing
  Path scratchPath;
};
