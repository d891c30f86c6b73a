#pragma once
// One placed object of a map (ItemData) and one map's item list in the
// server's form (SceneData). ItemData records are shared: the same record sits
// in its map's dictionary, in the store-wide indexes and, for a starting
// layout item, in the layout dictionaries; a change through Set is seen
// through all of them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ItemData {
  int ind = 0;  // instance id, unique over all maps
  int itd = 0;  // item id (data_info row)
  int n = 0;    // count the object stands for (a box's content)
  int l = 0;    // grid layer
  int x = 0;    // anchor cell column
  int z = 0;    // anchor cell row
  int p = 0;    // progress: -1 unset, 0 new, 1 bought, 2 from storage, 10 placed, 11 moving, 12 exploding

  ItemData() = default;
  ItemData(int ind_, int itd_, int n_, int l_, int x_, int z_, int p_)
      : ind(ind_), itd(itd_), n(n_), l(l_), x(x_), z(z_), p(p_) {}

  void Set(int _ind, int _itd, int _n, int _l, int _x, int _z, int _p) {
    ind = _ind;
    itd = _itd;
    n = _n;
    l = _l;
    x = _x;
    z = _z;
    p = _p;
  }

  // Compact JSON, the seven members in field order; null when it cannot be written.
  std::optional<std::string> ToJson() const;
  // Null (with the reason in `error`) when the text is not an item record.
  static std::optional<ItemData> FromJson(const std::string& text, std::string* error = nullptr);

  // Whether the item goes to the server as scene data at this player level.
  bool CheckCanSave(int curLevel) const;
  // Whether removing the item is recorded in its map's delete list.
  bool CheckCanDelect(int curLevel) const;
  // Its building record is kept under the item id (data type 16).
  bool CheckCanReStore() const;
  // A character (or animal) the player already owns: its starting copy stays off the map.
  bool CheckAndDelectMapRole() const;

  friend bool operator==(const ItemData&, const ItemData&) = default;
};

using ItemDataPtr = std::shared_ptr<ItemData>;

struct SceneData {
  int map = 0;
  std::vector<int> ind;
  std::vector<std::string> value;  // ItemData texts, same order as ind

  SceneData() = default;
  explicit SceneData(int map_) : map(map_) {}
  SceneData(int map_, std::vector<int> ind_, std::vector<std::string> value_)
      : map(map_), ind(std::move(ind_)), value(std::move(value_)) {}

  std::optional<std::string> ToJson() const;
  // A layout or scene file; null (reason in `error`) when it is not one.
  static std::optional<SceneData> FromJson(const std::string& text, std::string* error = nullptr);
};

// The wrapper of the builder data files: one member "list" of texts.
struct ItemJson {
  std::vector<std::string> list;
};
