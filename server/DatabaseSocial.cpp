// Chat history and friend relations.
#include "server/DatabaseInternal.h"

#include <algorithm>

namespace server {

using namespace db;

// Stores chat lines, friendships, friend requests and blocks, each call running prepared SQL
// against the tables chat, friends, friend_requests and blacklist. Chat is trimmed as it is
// written, so the history readers need no cleanup of their own. A friendship is two mirrored rows,
// which lets the friend lookups test one direction; requests and blocks are single rows whose
// direction matters. Adding a friend or a block leaves the other tables as they were, so a caller
// that accepts a request must also remove it.
void Database::AddChat(const ChatRow& r) {
  const bool isPrivate = r.toId != 0;
  // Sorting the two ids gives both directions of a conversation one key: 9 to 4 and 4 to 9 both
  // store (4, 9). Public lines store (0, 0), and pair_lo = 0 is how the queries recognise them, so
  // the smaller id of a private line must not be 0.
  const int64_t lo = isPrivate ? std::min(r.fromId, r.toId) : 0;
  const int64_t hi = isPrivate ? std::max(r.fromId, r.toId) : 0;
  InTransaction([&] {
    {
      auto& q = Prepare(
          "INSERT INTO chat(time, channel, chattype, idx, cnt, message, from_id, to_id, pair_lo, pair_hi, from_name, "
          "from_head, from_level) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
      RunOnce(q, r.time, r.channel, r.chattype, r.index, r.count, r.message, r.fromId, r.toId, lo, hi, r.fromName,
              r.fromHead, r.fromLevel);
    }
    // Keep only the newest lines of the channel, or of the pair.
    if (isPrivate) {
      // OFFSET skips the newest rows to keep, and the row after them and everything older goes.
      // With 3 kept and ids 1 to 5, the subquery yields 2, so 1 and 2 are deleted. With too few
      // rows it yields NULL, the comparison is never true and nothing is deleted.
      auto& q = Prepare(
          "DELETE FROM chat WHERE pair_lo = ?1 AND pair_hi = ?2 AND id <= "
          "(SELECT id FROM chat WHERE pair_lo = ?1 AND pair_hi = ?2 ORDER BY id DESC LIMIT 1 OFFSET ?3)");
      RunOnce(q, lo, hi, limits_.privateHistoryKeptPerPair);
    } else {
      auto& q = Prepare(
          "DELETE FROM chat WHERE channel = ?1 AND pair_lo = 0 AND id <= "
          "(SELECT id FROM chat WHERE channel = ?1 AND pair_lo = 0 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
      RunOnce(q, r.channel, limits_.worldHistoryKept);
    }
    // Comes last so that the new line and the trimming take effect together.
    Exec("COMMIT");
  });
}

namespace {

template <class S>
ChatRow ReadChat(S& q) {
  // Columns are read by position from 0, so both history SELECTs must keep this exact order.
  ChatRow r;
  r.time = static_cast<int32_t>(q.Int(0));
  r.channel = static_cast<int16_t>(q.Int(1));
  r.chattype = static_cast<int16_t>(q.Int(2));
  r.index = static_cast<int32_t>(q.Int(3));
  r.count = static_cast<uint16_t>(q.Int(4));
  r.message = q.Text(5);
  r.fromId = q.Int(6);
  r.toId = q.Int(7);
  r.fromName = q.Text(8);
  r.fromHead = static_cast<int32_t>(q.Int(9));
  r.fromLevel = static_cast<int32_t>(q.Int(10));
  return r;
}

}  // namespace

std::vector<ChatRow> Database::WorldHistory(int limit) {
  auto rows = Collect<std::vector<ChatRow>>(
      Prepare("SELECT time, channel, chattype, idx, cnt, message, from_id, to_id, from_name, from_head, from_level "
              "FROM chat WHERE channel = 1 AND pair_lo = 0 ORDER BY id DESC LIMIT ?1"),
      [](auto& q) { return ReadChat(q); }, limit);
  // The query takes the newest rows first so that LIMIT drops old ones; reversing restores reading
  // order. With ids 7, 8, 9 and a limit of 2, it fetches 9, 8 and returns 8, 9.
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// The limit covers all of the player's conversations together, so a busy one can crowd out a quiet
// one.
std::vector<ChatRow> Database::PrivateHistory(int64_t playerId, int limit) {
  auto rows = Collect<std::vector<ChatRow>>(
      Prepare("SELECT time, channel, chattype, idx, cnt, message, from_id, to_id, from_name, from_head, from_level "
              "FROM chat WHERE pair_lo != 0 AND (from_id = ?1 OR to_id = ?1) ORDER BY id DESC LIMIT ?2"),
      [](auto& q) { return ReadChat(q); }, playerId, limit);
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// ---- friends ----

bool Database::AreFriends(int64_t a, int64_t b) {
  return HasRow(Prepare("SELECT 1 FROM friends WHERE player_id = ?1 AND friend_id = ?2"), a, b);
}

int Database::FriendCount(int64_t a) {
  return CountOf(Prepare("SELECT COUNT(*) FROM friends WHERE player_id = ?1"), a);
}

void Database::AddFriendship(int64_t a, int64_t b, int64_t now) {
  auto& q = Prepare("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?1, ?2, ?3)");
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) RunOnce(q, x, y, now);
}

void Database::RemoveFriendship(int64_t a, int64_t b) {
  // One statement removes both mirrored rows, so neither side is left with half a friendship.
  RunOnce(
      Prepare("DELETE FROM friends WHERE (player_id = ?1 AND friend_id = ?2) OR (player_id = ?2 AND friend_id = ?1)"),
      a, b);
}

std::vector<int64_t> Database::Friends(int64_t a) {
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT friend_id FROM friends WHERE player_id = ?1 ORDER BY rowid"), kFirstInt, a);
}

bool Database::HasRequest(int64_t from, int64_t to) {
  return HasRow(Prepare("SELECT 1 FROM friend_requests WHERE from_id = ?1 AND to_id = ?2"), from, to);
}

int Database::PendingCount(int64_t to) {
  return CountOf(Prepare("SELECT COUNT(*) FROM friend_requests WHERE to_id = ?1"), to);
}

void Database::AddRequest(int64_t from, int64_t to, int64_t now) {
  RunOnce(Prepare("INSERT OR IGNORE INTO friend_requests(from_id, to_id, at) VALUES(?1, ?2, ?3)"), from, to, now);
}

void Database::RemoveRequest(int64_t from, int64_t to) {
  RunOnce(Prepare("DELETE FROM friend_requests WHERE from_id = ?1 AND to_id = ?2"), from, to);
}

void Database::RemoveRequestsBefore(int64_t to, int64_t before) {
  // The bound is exclusive: with before = 100, a request at 99 goes and one at 100 stays.
  RunOnce(Prepare("DELETE FROM friend_requests WHERE to_id = ?1 AND at < ?2"), to, before);
}

std::vector<int64_t> Database::RequestsTo(int64_t to, int limit) {
  // Oldest first, with rowid settling equal times; the limit therefore cuts off the newest
  // requests.
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT from_id FROM friend_requests WHERE to_id = ?1 ORDER BY at, rowid LIMIT ?2"), kFirstInt, to,
      limit);
}

bool Database::IsBlocked(int64_t owner, int64_t target) {
  return HasRow(Prepare("SELECT 1 FROM blacklist WHERE player_id = ?1 AND blocked_id = ?2"), owner, target);
}

int Database::BlockedCount(int64_t owner) {
  return CountOf(Prepare("SELECT COUNT(*) FROM blacklist WHERE player_id = ?1"), owner);
}

void Database::Block(int64_t owner, int64_t target, int64_t now) {
  RunOnce(Prepare("INSERT OR IGNORE INTO blacklist(player_id, blocked_id, at) VALUES(?1, ?2, ?3)"), owner, target,
          now);
}

void Database::Unblock(int64_t owner, int64_t target) {
  RunOnce(Prepare("DELETE FROM blacklist WHERE player_id = ?1 AND blocked_id = ?2"), owner, target);
}

std::vector<int64_t> Database::Blocked(int64_t owner) {
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT blocked_id FROM blacklist WHERE player_id = ?1 ORDER BY rowid"), kFirstInt, owner);
}

std::vector<int64_t> Database::RecommendCandidates(int64_t me, int limit) {
  // Blocks and requests rule a player out in either direction, while friends needs one check
  // because its rows are mirrored. The most recent logins come first, and fewer than limit ids may
  // come back.
  auto& q = Prepare(
      "SELECT p.player_id FROM players p WHERE p.player_id != ?1 "
      "AND NOT EXISTS (SELECT 1 FROM friends f WHERE f.player_id = ?1 AND f.friend_id = p.player_id) "
      "AND NOT EXISTS (SELECT 1 FROM blacklist b WHERE (b.player_id = ?1 AND b.blocked_id = p.player_id) "
      "                OR (b.player_id = p.player_id AND b.blocked_id = ?1)) "
      "AND NOT EXISTS (SELECT 1 FROM friend_requests r WHERE (r.from_id = ?1 AND r.to_id = p.player_id) "
      "                OR (r.from_id = p.player_id AND r.to_id = ?1)) "
      "ORDER BY p.last_login DESC LIMIT ?2");
  return Collect<std::vector<int64_t>>(q, kFirstInt, me, limit);
}


}  // namespace server
