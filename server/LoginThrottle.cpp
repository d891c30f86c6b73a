#include "server/LoginThrottle.h"

#include <algorithm>
#include <vector>

namespace server {

LoginThrottle::Clock::duration LoginThrottle::DelayAfter(int failures) const {
  if (failures < cfg_.freeFailures) return Clock::duration::zero();
  const int doublings = std::min(failures - cfg_.freeFailures, 30);
  const auto d = std::chrono::duration_cast<Clock::duration>(cfg_.firstDelay) * (int64_t{1} << doublings);
  return std::min<Clock::duration>(d, cfg_.maxDelay);
}

std::string LoginThrottle::PairKey(const std::string& account, const std::string& address) {
  // The length first: no account name can pass for another pair's.
  return std::to_string(account.size()) + ':' + account + address;
}

bool LoginThrottle::Forgettable(const Entry& e, Clock::time_point now) const {
  return e.inFlight == 0 && e.nextTurn <= now && (e.failures == 0 || now - e.lastFailure > cfg_.forgetAfter);
}

void LoginThrottle::Prune(Map& m, Clock::time_point now) {
  // Down to seven eighths, so the next prune is far off; those idle longest
  // go first, and never one with recent failures or a check in flight.
  const size_t keep = cfg_.maxTracked - std::min(cfg_.maxTracked, std::max<size_t>(cfg_.maxTracked / 8, 1));
  std::vector<std::pair<Clock::time_point, const std::string*>> idle;
  for (const auto& [key, e] : m.entries)
    if (Forgettable(e, now)) idle.emplace_back(e.lastUse, &key);
  const size_t excess = m.entries.size() > keep ? m.entries.size() - keep : 0;
  if (idle.size() > excess) {
    std::nth_element(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(excess), idle.end());
    idle.resize(excess);
  }
  std::vector<std::string> gone;
  gone.reserve(idle.size());
  for (const auto& [when, key] : idle) gone.push_back(*key);
  for (const auto& key : gone) m.entries.erase(key);
  if (m.entries.size() >= cfg_.maxTracked) m.fullUntil = now + std::chrono::seconds(1);
}

LoginThrottle::Entry* LoginThrottle::Get(Map& m, const std::string& key, Clock::time_point now) {
  auto it = m.entries.find(key);
  if (it == m.entries.end()) {
    if (m.entries.size() >= cfg_.maxTracked) {
      if (now < m.fullUntil) return nullptr;
      Prune(m, now);
      if (m.entries.size() >= cfg_.maxTracked) return nullptr;
    }
    it = m.entries.emplace(key, Entry{}).first;
  }
  Entry& e = it->second;
  if (e.inFlight == 0 && e.failures > 0 && now - e.lastFailure > cfg_.forgetAfter) e = Entry{};
  e.lastUse = now;
  return &e;
}

LoginThrottle::Entry* LoginThrottle::Find(Map& m, const std::string& key) {
  auto it = m.entries.find(key);
  return it == m.entries.end() ? nullptr : &it->second;
}

std::optional<LoginThrottle::Clock::duration> LoginThrottle::Admit(const std::string& account,
                                                                   const std::string& address, Clock::time_point now,
                                                                   bool known) {
  // When the addresses or pairs remembered are all recent failures, a
  // newcomer is not refused for it: it goes at the account's own pace, as
  // one that has failed there would. Only a name with no account, or an
  // account that cannot be remembered either, is refused.
  Entry* b = Get(addresses_, address, now);
  Entry* a = nullptr;
  Entry* p = nullptr;
  if (account.empty()) {
    if (!b) return std::nullopt;
  } else {
    a = Get(accounts_, account, now);
    if (!a) return std::nullopt;
    p = Get(pairs_, PairKey(account, address), now);
  }
  const Clock::time_point addressTurn = b ? std::max(now, b->nextTurn) : now;
  Clock::time_point turn = addressTurn;
  Clock::time_point pairTurn{};
  const bool failedHere = a && (!known || !p || p->failures > 0);
  if (p) {
    pairTurn = std::max(now, p->nextTurn);
    turn = std::max(turn, pairTurn);
  }
  if (failedHere) turn = std::max(turn, a->nextTurn);
  if (turn - now > cfg_.maxDelay) return std::nullopt;
  // Until it is answered, a check counts as a failure of its pair, so one
  // address cannot guess an account side by side. An address is spaced by its
  // failures only: many players behind one address log in at once.
  if (p) {
    ++p->inFlight;
    p->nextTurn = pairTurn + DelayAfter(p->failures + p->inFlight);
  }
  if (a) {
    ++a->inFlight;
    if (failedHere) a->nextTurn = std::max(a->nextTurn, turn) + DelayAfter(a->failures + a->inFlight);
  }
  if (b) {
    ++b->inFlight;
    if (const auto gap = DelayAfter(b->failures); gap > Clock::duration::zero()) b->nextTurn = addressTurn + gap;
  }
  return turn - now;
}

int LoginThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now) {
  auto count = [&](Entry* e, bool spaceByInFlight) {
    if (!e) return 0;
    if (e->inFlight > 0) --e->inFlight;
    ++e->failures;
    e->lastFailure = now;
    e->nextTurn = std::max(e->nextTurn, now + DelayAfter(e->failures + (spaceByInFlight ? e->inFlight : 0)));
    return e->failures;
  };
  const int atAddress = count(Find(addresses_, address), false);
  if (account.empty()) return atAddress;
  count(Find(pairs_, PairKey(account, address)), true);
  return count(Find(accounts_, account), false);
}

void LoginThrottle::Succeeded(const std::string& account, const std::string& address) {
  if (Entry* b = Find(addresses_, address); b && b->inFlight > 0) --b->inFlight;
  for (auto [m, key] : {std::pair{&accounts_, account}, std::pair{&pairs_, PairKey(account, address)}}) {
    auto it = m->entries.find(key);
    if (it == m->entries.end()) continue;
    if (it->second.inFlight <= 1) {
      m->entries.erase(it);
    } else {
      --it->second.inFlight;
      it->second.failures = 0;
    }
  }
}

}  // namespace server
