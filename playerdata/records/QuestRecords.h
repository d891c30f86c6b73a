#pragma once
// The saved records of one daily mission and one achievement, as the player
// data store keeps them (JSON text under the record id, joined into the
// "mission" and "achieve" detail flags). The mission and achievement systems
// fill them; the store only makes the defaults of a new player.
#include <optional>
#include <string>
#include <vector>

struct MissionJson {
  std::vector<int> iid;  // item ids
  std::vector<int> iin;  // item counts
  std::vector<int> ipn;  // item progress
  std::vector<int> rid;  // reward ids
  std::vector<int> rn;   // reward counts
  double t = 0;          // time stamp
  int st = 0;            // state

  std::optional<std::string> ToJson() const;
};

struct AchieveJson {
  int v = 0;     // value
  double t = 0;  // time stamp
  int s = 0;     // state

  std::optional<std::string> ToJson() const;
};
