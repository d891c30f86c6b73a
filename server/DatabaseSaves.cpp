// The six kinds of saved data: downloads, uploads and the wipe.
#include "server/DatabaseInternal.h"

#include <algorithm>
#include <type_traits>

namespace server {

using namespace db;

bool Database::HasBaseData(int64_t playerId) {
  return HasRow(Prepare("SELECT 1 FROM base_data WHERE player_id = ?1 LIMIT 1"), playerId);
}

// Rows come in the order their keys were first saved.
IntIntRows Database::BaseData(int64_t playerId) {
  return Collect<IntIntRows>(
      Prepare("SELECT k, v FROM base_data WHERE player_id = ?1 ORDER BY rowid"),
      [](auto& q) { return std::pair{static_cast<int32_t>(q.Int(0)), static_cast<int32_t>(q.Int(1))}; }, playerId);
}

StrStrRows Database::DetailData(int64_t playerId) {
  // An upsert updates the row in place, so a changed text keeps its position. A key deleted by an
  // empty text and saved again gets a new row and moves to the end.
  return Collect<StrStrRows>(Prepare("SELECT k, v FROM detail_data WHERE player_id = ?1 ORDER BY rowid"),
                             [](auto& q) { return std::pair{q.Text(0), q.Text(1)}; }, playerId);
}

IntStrRows Database::ItemData(int64_t playerId) {
  return Collect<IntStrRows>(Prepare("SELECT k, v FROM item_data WHERE player_id = ?1 ORDER BY rowid"), kIntText,
                             playerId);
}

IntStrRows Database::TaskData(int64_t playerId) {
  return Collect<IntStrRows>(Prepare("SELECT k, v FROM task_data WHERE player_id = ?1 ORDER BY rowid"), kIntText,
                             playerId);
}

IntStrRows Database::SceneData(int64_t playerId, int32_t mapId) {
  return Collect<IntStrRows>(
      Prepare("SELECT k, v FROM scene_data WHERE player_id = ?1 AND map_id = ?2 ORDER BY rowid"), kIntText, playerId,
      mapId);
}

std::vector<int32_t> Database::DeletedData(int64_t playerId, int32_t mapId) {
  return Collect<std::vector<int32_t>>(
      Prepare("SELECT item_id FROM deleted_data WHERE player_id = ?1 AND map_id = ?2 ORDER BY rowid"),
      [](auto& q) { return static_cast<int32_t>(q.Int(0)); }, playerId, mapId);
}

// Measures what is stored for the player (and map), not the upload alone. The savers call it after
// writing, inside the open transaction, so the count includes the new rows and a false result can
// still be rolled back. `countSql` must give two columns: the number of rows and the bytes of
// their texts.
bool Database::CheckReplySize(const char* countSql, int64_t playerId, std::optional<int32_t> mapId, size_t fixed,
                              size_t perRow, std::string* why) {
  auto& q = Prepare(countSql);
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  // Bound only when the SQL has a ?2: SQLite refuses a parameter number the statement lacks, and
  // Bind would throw.
  if (mapId) q.Bind(2, int64_t{*mapId});
  q.Step();
  const auto rows = static_cast<size_t>(q.Int(0));
  const auto bytes = static_cast<size_t>(q.Int(1));
  // For example, two items with texts of 10 and 20 bytes give 4 + 6 * 2 + 30 = 46. Base data has
  // no texts, so under the default limit of 1048558 bytes it holds up to 131069 rows (4 + 8 *
  // 131069 = 1048556).
  const size_t size = fixed + perRow * rows + bytes;
  if (size <= limits_.maxReplyBody) return true;
  if (why) *why = "the stored data would need a " + std::to_string(size) + "-byte reply";
  return false;
}

bool Database::CheckMapCount(const char* table, int64_t playerId, int32_t mapId, std::string* why) {
  // Two fixed texts only: the table name is never taken from input.
  const bool scene = std::string_view(table) == "scene_data";
  auto& q = Prepare(scene ? "SELECT COUNT(DISTINCT map_id), "
                            "EXISTS(SELECT 1 FROM scene_data WHERE player_id = ?1 AND map_id = ?2) "
                            "FROM scene_data WHERE player_id = ?1"
                          : "SELECT COUNT(DISTINCT map_id), "
                            "EXISTS(SELECT 1 FROM deleted_data WHERE player_id = ?1 AND map_id = ?2) "
                            "FROM deleted_data WHERE player_id = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, playerId).Bind(2, int64_t{mapId});
  q.Step();
  // A map that already has rows passes even at the limit. With 64 maps stored and a limit of 64,
  // saving to one of them goes on, while a 65th is refused. A player without rows counts 0 and
  // passes unless the limit is 0.
  if (q.Int(1) != 0 || q.Int(0) < limits_.maxMapsPerKind) return true;
  if (why) *why = "more than " + std::to_string(limits_.maxMapsPerKind) + " maps";
  return false;
}

// Ends the transaction either way, so it must be the last database step of the work given to
// InTransaction. A refusal is a plain return, not a throw, so InTransaction would not roll it
// back; that is done here.
bool Database::Commit(const char* kind, bool ok, std::string* why) {
  if (ok) {
    Exec("COMMIT");
    return true;
  }
  Exec("ROLLBACK");
  if (why) *why = std::string(kind) + " save refused: " + *why;
  return false;
}

bool Database::SaveBase(int64_t playerId, const IntIntRows& rows, std::string* why) {
  return InTransaction([&] {
    auto& up = Prepare(
        "INSERT INTO base_data(player_id, k, v) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v");
    // A key that comes twice in one upload ends with its last value. A value of 0 is stored like
    // any other; base rows are not deleted by an upload.
    for (const auto& [k, v] : rows) RunOnce(up, playerId, k, v);
    const bool ok =
        CheckReplySize("SELECT COUNT(*), 0 FROM base_data WHERE player_id = ?1", playerId, std::nullopt, 4, 8, why);
    return Commit("base", ok, why);
  });
}

template <class Rows>
bool Database::SaveStringKind(const char* kind, const char* upsert, const char* del, const char* countSql,
                              int64_t playerId, std::optional<int32_t> mapId, const Rows& rows, size_t perRow,
                              std::string* why) {
  return InTransaction([&] {
    // The statement map is keyed by the address of the SQL, not its content, so callers pass
    // string literals, whose addresses stay valid and fixed.
    auto& up = Prepare(upsert);
    auto& rm = Prepare(del);
    // Parameters: 1 player, then (with a map) 2 map, then key and value.
    const int keyAt = mapId ? 3 : 2;
    for (const auto& [k, v] : rows) {
      // An empty text picks the DELETE; for a key that is not stored it removes nothing and is no
      // error.
      auto& q = v.empty() ? rm : up;
      // Resets at the end of each turn of the loop, since SQLite refuses new bindings on a
      // statement that was stepped and not reset.
      auto reset = ResetLater(q);
      q.Bind(1, playerId);
      if (mapId) q.Bind(2, int64_t{*mapId});
      // Detail keys are text and the other kinds' are integers. The branch is chosen at compile
      // time because int64_t{k} would not compile for a text key.
      if constexpr (!std::is_integral_v<std::decay_t<decltype(k)>>)
        q.Bind(keyAt, std::string_view(k));
      else
        q.Bind(keyAt, int64_t{k});
      // The DELETE has no value parameter, so binding one would throw.
      if (!v.empty()) q.Bind(keyAt + 1, std::string_view(v));
      q.Step();
    }
    // Checked once, after all rows: an upload that adds some texts and deletes others is judged by
    // its end result, whatever the order of its rows.
    const bool ok = CheckReplySize(countSql, playerId, mapId, mapId ? 8 : 4, perRow, why);
    return Commit(kind, ok, why);
  });
}

// Keys are texts here, so the count adds their bytes to those of the values. LENGTH of a text
// counts characters, hence the cast: "玩家" is 2 characters but 6 bytes in UTF-8. COALESCE covers a
// player left with no rows, where SUM gives NULL.
bool Database::SaveDetail(int64_t playerId, const StrTextTable& rows, std::string* why) {
  return SaveStringKind(
      "detail", "INSERT INTO detail_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM detail_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(k AS BLOB)) + LENGTH(CAST(v AS BLOB))), 0) "
      "FROM detail_data WHERE player_id = ?1",
      playerId, std::nullopt, rows, 4, why);
}

// The integer key is part of the 6 bytes per row, so only the value's bytes are summed.
bool Database::SaveItem(int64_t playerId, const IntTextTable& rows, std::string* why) {
  return SaveStringKind(
      "item", "INSERT INTO item_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM item_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM item_data WHERE player_id = ?1", playerId,
      std::nullopt, rows, 6, why);
}

bool Database::SaveTask(int64_t playerId, const IntTextTable& rows, std::string* why) {
  return SaveStringKind(
      "task", "INSERT INTO task_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM task_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM task_data WHERE player_id = ?1", playerId,
      std::nullopt, rows, 6, why);
}

bool Database::SaveScene(int64_t playerId, int32_t mapId, const IntTextTable& rows, std::string* why) {
  // Runs before the transaction begins, so a refusal has nothing to roll back and adds its own
  // prefix instead of going through Commit. The rows are not looked at: past the limit, even an
  // upload of empty texts for a new map is refused. A map whose last key is deleted no longer
  // counts.
  if (!CheckMapCount("scene_data", playerId, mapId, why)) {
    if (why) *why = "scene save refused: " + *why;
    return false;
  }
  return SaveStringKind(
      "scene", "INSERT INTO scene_data(player_id, map_id, k, v) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(player_id, map_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM scene_data WHERE player_id = ?1 AND map_id = ?2 AND k = ?3",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM scene_data "
      "WHERE player_id = ?1 AND map_id = ?2",
      playerId, mapId, rows, 6, why);
}

bool Database::SaveDeleted(int64_t playerId, int32_t mapId, const std::vector<int32_t>& ids, std::string* why) {
  if (!CheckMapCount("deleted_data", playerId, mapId, why)) {
    if (why) *why = "deleted-list save refused: " + *why;
    return false;
  }
  return InTransaction([&] {
    // An id already held keeps its row, and so its place in the download order. Uploads only add
    // ids, so a map's list shrinks only through ClearPlayerData.
    auto& q = Prepare("INSERT OR IGNORE INTO deleted_data(player_id, map_id, item_id) VALUES(?1, ?2, ?3)");
    for (int32_t id : ids) RunOnce(q, playerId, mapId, id);
    const bool ok = CheckReplySize("SELECT COUNT(*), 0 FROM deleted_data WHERE player_id = ?1 AND map_id = ?2",
                                   playerId, mapId, 8, 4, why);
    return Commit("deleted-list", ok, why);
  });
}

void Database::ClearPlayerData(int64_t playerId) {
  static const char* const kWipe[] = {
      "DELETE FROM base_data WHERE player_id = ?1",  "DELETE FROM detail_data WHERE player_id = ?1",
      "DELETE FROM item_data WHERE player_id = ?1",  "DELETE FROM task_data WHERE player_id = ?1",
      "DELETE FROM scene_data WHERE player_id = ?1", "DELETE FROM deleted_data WHERE player_id = ?1",
  };
  // One transaction for all six tables: if a DELETE or the COMMIT throws, the player keeps
  // everything rather than a part of it.
  InTransaction([&] {
    for (const char* sql : kWipe) RunOnce(Prepare(sql), playerId);
    Exec("COMMIT");
  });
}

}  // namespace server
