#include "server/LoginThrottle.h"

#include <algorithm>

namespace server {

LoginThrottle::Clock::duration LoginThrottle::DelayAfter(int failures) const {
  if (failures < cfg_.freeFailures) return Clock::duration::zero();
  const int doublings = std::min(failures - cfg_.freeFailures, 30);
  const auto d = std::chrono::duration_cast<Clock::duration>(cfg_.firstDelay) * (int64_t{1} << doublings);
  return std::min<Clock::duration>(d, cfg_.maxDelay);
}

void LoginThrottle::Prune(Map& m, Clock::time_point now) {
  if (m.size() < cfg_.maxTracked) return;
  std::erase_if(m, [&](const auto& kv) {
    const Entry& e = kv.second;
    return e.inFlight == 0 && e.nextTurn <= now && now - e.lastFailure > cfg_.forgetAfter;
  });
  // Still full: forget everything not in flight rather than grow without end.
  if (m.size() >= cfg_.maxTracked) std::erase_if(m, [](const auto& kv) { return kv.second.inFlight == 0; });
}

LoginThrottle::Entry& LoginThrottle::Get(Map& m, const std::string& key, Clock::time_point now) {
  auto it = m.find(key);
  if (it == m.end()) {
    Prune(m, now);
    it = m.emplace(key, Entry{}).first;
  }
  Entry& e = it->second;
  if (e.inFlight == 0 && e.failures > 0 && now - e.lastFailure > cfg_.forgetAfter) e = Entry{};
  return e;
}

std::optional<LoginThrottle::Clock::duration> LoginThrottle::Admit(const std::string& account,
                                                                   const std::string& address, Clock::time_point now) {
  Entry& a = Get(accounts_, account, now);
  Entry& b = Get(addresses_, address, now);
  const Clock::time_point accountTurn = std::max(now, a.nextTurn);
  const Clock::time_point addressTurn = std::max(now, b.nextTurn);
  const Clock::time_point turn = std::max(accountTurn, addressTurn);
  if (turn - now > cfg_.maxDelay) return std::nullopt;
  // Until it is answered, a check counts as a failure of its account, so
  // guesses at one account cannot run side by side. An address is spaced by
  // its failures only: many players behind one address log in at once.
  ++a.inFlight;
  a.nextTurn = accountTurn + DelayAfter(a.failures + a.inFlight);
  ++b.inFlight;
  if (const auto gap = DelayAfter(b.failures); gap > Clock::duration::zero()) b.nextTurn = addressTurn + gap;
  return turn - now;
}

void LoginThrottle::Done(Map& m, const std::string& key) {
  auto it = m.find(key);
  if (it != m.end() && it->second.inFlight > 0) --it->second.inFlight;
}

int LoginThrottle::Failed(const std::string& account, const std::string& address, Clock::time_point now) {
  Done(accounts_, account);
  Done(addresses_, address);
  int accountFailures = 0;
  for (auto* m : {&accounts_, &addresses_}) {
    Entry& e = (*m)[m == &accounts_ ? account : address];
    ++e.failures;
    e.lastFailure = now;
    e.nextTurn = std::max(e.nextTurn, now + DelayAfter(e.failures + (m == &accounts_ ? e.inFlight : 0)));
    if (m == &accounts_) accountFailures = e.failures;
  }
  return accountFailures;
}

void LoginThrottle::Succeeded(const std::string& account, const std::string& address) {
  Done(addresses_, address);
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return;
  if (it->second.inFlight <= 1)
    accounts_.erase(it);
  else {
    --it->second.inFlight;
    it->second.failures = 0;
  }
}

}  // namespace server
