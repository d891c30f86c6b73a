#pragma once
// The saved records of one daily mission and one achievement, as the player
// data store keeps them (JSON text under the record id, joined into the
// "mission" and "achieve" detail flags). The mission and achievement systems
// fill them; the store only makes the defaults of a new player. Read like the
// building records: strict about types and range, lenient about absence.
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
  // Null (and why in `error`) when the text is no such record.
  static std::optional<MissionJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct AchieveJson {
  int v = 0;     // value
  double t = 0;  // time stamp
  int s = 0;     // state

  std::optional<std::string> ToJson() const;
  static std::optional<AchieveJson> FromJson(const std::string& text, std::string* error = nullptr);
};
