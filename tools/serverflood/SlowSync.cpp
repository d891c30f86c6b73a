// Preloaded into a game-server by the flood tool's slow-disk row: every disk
// sync first waits FLOOD_SYNC_MS (1000 when unset), as on a disk that takes a
// second to flush. Says so once on stderr (the server's log), so the row can
// tell that it took hold.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long DelayMs() {
  static const long ms = [] {
    const char* v = std::getenv("FLOOD_SYNC_MS");
    return v ? std::atol(v) : 1000L;
  }();
  return ms;
}

void Wait() {
  const long ms = DelayMs();
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0) {}
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

[[gnu::constructor]] void Announce() { std::fprintf(stderr, "slow-sync: every disk sync waits %ld ms\n", DelayMs()); }

}  // namespace

extern "C" int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  Wait();
  return real(fd);
}

extern "C" int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  Wait();
  return real(fd);
}
