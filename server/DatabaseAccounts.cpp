// Accounts and profiles.
#include "server/DatabaseInternal.h"

#include "net/protocol/RoleName.h"

namespace server {

using namespace db;

std::optional<Account> Database::FindAccount(std::string_view account) {
  auto& q = Prepare("SELECT player_id, pass_hash FROM players WHERE account = ?1");
  // The reset runs after the returned Account is built, so Text has already copied the columns
  // out. A SELECT left on a row without a reset would keep its read of the database open.
  auto reset = ResetLater(q);
  q.Bind(1, account);
  if (!q.Step()) return std::nullopt;
  return Account{q.Int(0), q.Text(1)};
}

std::optional<int64_t> Database::CreateAccount(std::string_view account, std::string_view passHash, int64_t now) {
  if (FindAccount(account)) return std::nullopt;
  return InTransaction([&]() -> std::optional<int64_t> {
    RunOnce(Prepare("INSERT INTO players(account, pass_hash, created_at) VALUES(?1, ?2, ?3)"), account, passHash, now);
    // Read right after the INSERT, because SQLite keeps just the connection's latest inserted
    // rowid. The steps below use it as the player's id.
    const int64_t id = sqlite3_last_insert_rowid(db_);
    // A default name that no one holds: "玩家<id>", with a suffix if a player renamed to it first.
    std::string name = "玩家" + std::to_string(id);
    // With id 7 and "玩家7" held, this tries "玩家7_2", then "玩家7_3". FindByName also compares folded
    // names, so a variant counts as held.
    for (int n = 2; FindByName(name); ++n) name = "玩家" + std::to_string(id) + "_" + std::to_string(n);
    RunOnce(Prepare("UPDATE players SET role_name = ?2, name_key = ?3 WHERE player_id = ?1"), id, name,
            net::rolename::Fold(name));
    // InTransaction begins the transaction and rolls back on a throw, but does not commit.
    // Returning without this would leave it open, and the next BEGIN IMMEDIATE would fail.
    Exec("COMMIT");
    return id;
  });
}

std::optional<Profile> Database::GetProfile(int64_t playerId) {
  auto& q = Prepare(
      "SELECT account, COALESCE(role_name, ''), role_describe, head_id, last_logout, last_login FROM players "
      "WHERE player_id = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  if (!q.Step()) return std::nullopt;
  Profile p;
  p.playerId = playerId;
  p.account = q.Text(0);
  p.roleName = q.Text(1);
  p.roleDescribe = q.Text(2);
  p.headId = static_cast<int32_t>(q.Int(3));
  p.lastLogout = q.Int(4);
  p.lastLogin = q.Int(5);
  return p;
}

std::optional<int64_t> Database::FindByName(std::string_view roleName) {
  // The exact name first: of two older names the same folded, one has no key (see AddNameKeys).
  auto& q = Prepare("SELECT player_id FROM players WHERE role_name = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, roleName);
  if (q.Step()) return q.Int(0);
  return FindByKey(net::rolename::Fold(roleName));
}

std::optional<int64_t> Database::FindByKey(std::string_view nameKey) {
  // An empty key matches no one, so a name that folds to nothing is found by its exact text only.
  if (nameKey.empty()) return std::nullopt;
  auto& q = Prepare("SELECT player_id FROM players WHERE name_key = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, nameKey);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

bool Database::Exists(int64_t playerId) {
  return HasRow(Prepare("SELECT 1 FROM players WHERE player_id = ?1"), playerId);
}

bool Database::SetRoleName(int64_t playerId, std::string_view name) {
  const auto holder = FindByName(name);
  // The holder may be the player itself: a new name that folds the same as the player's own is
  // allowed, and the update below then rewrites the name and its key together.
  if (holder && *holder != playerId) return false;
  const std::string key = net::rolename::Fold(name);
  RunOnce(Prepare("UPDATE players SET role_name = ?2, name_key = ?3 WHERE player_id = ?1"), playerId, name, key);
  return true;
}

void Database::SetHeadId(int64_t playerId, int32_t headId) {
  RunOnce(Prepare("UPDATE players SET head_id = ?2 WHERE player_id = ?1"), playerId, headId);
}

void Database::SetDescribe(int64_t playerId, std::string_view text) {
  RunOnce(Prepare("UPDATE players SET role_describe = ?2 WHERE player_id = ?1"), playerId, text);
}

void Database::SetLastLogin(int64_t playerId, int64_t now) {
  // While writes are held, the time waits in memory. Login and logout use separate halves of one
  // entry, so one of each survives, and a later time of the same sort replaces the earlier.
  if (holding_) {
    heldTimes_[playerId].first = now;
    return;
  }
  RunOnce(Prepare("UPDATE players SET last_login = ?2 WHERE player_id = ?1"), playerId, now);
}

void Database::SetLastLogout(int64_t playerId, int64_t now) {
  if (holding_) {
    heldTimes_[playerId].second = now;
    return;
  }
  RunOnce(Prepare("UPDATE players SET last_logout = ?2 WHERE player_id = ?1"), playerId, now);
}

bool Database::KnownHost(int64_t playerId, std::string_view host) {
  return HasRow(Prepare("SELECT 1 FROM known_hosts WHERE player_id = ?1 AND host = ?2"), playerId, host);
}

void Database::NoteHost(int64_t playerId, std::string_view host, int64_t now) {
  if (holding_) return;  // a later login notes it
  InTransaction([&] {
    RunOnce(Prepare("INSERT INTO known_hosts(player_id, host, at) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(player_id, host) DO UPDATE SET at = excluded.at"),
            playerId, host, now);
    // Runs after the upsert, so the host just noted takes part with its fresh time. With 16 kept,
    // a 17th host pushes out the one with the oldest time; at equal times the lower rowid goes
    // first.
    RunOnce(Prepare("DELETE FROM known_hosts WHERE player_id = ?1 AND host NOT IN "
                    "(SELECT host FROM known_hosts WHERE player_id = ?1 ORDER BY at DESC, rowid DESC LIMIT ?2)"),
            playerId, int64_t{kKnownHostsKept});
    Exec("COMMIT");
  });
}

int32_t Database::Level(int64_t playerId) {
  auto& q = Prepare("SELECT v FROM base_data WHERE player_id = ?1 AND k = 100");
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  // Only a missing row gives 1; a stored value, even 0, comes back as it is.
  return q.Step() ? static_cast<int32_t>(q.Int(0)) : 1;
}

}  // namespace server
