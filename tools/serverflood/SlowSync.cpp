// Preloaded into a game-server by the flood tool's slow-disk row: every disk
// sync first waits FLOOD_SYNC_MS (1000 when unset), as on a disk that takes a
// second to flush. Says so once on stderr (the server's log), so the row can
// tell that it took hold. Plain C underneath: it loads into any build.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using SyncFn = int (*)(int);

// Set once, when the library is loaded, before the server runs a thread.
long delayMs = 1000;
SyncFn realFsync = nullptr;
SyncFn realFdatasync = nullptr;

[[gnu::constructor]] void Load() {
  if (const char* v = std::getenv("FLOOD_SYNC_MS")) delayMs = std::atol(v);
  realFsync = reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, "fsync"));
  realFdatasync = reinterpret_cast<SyncFn>(::dlsym(RTLD_NEXT, "fdatasync"));
  std::fprintf(stderr, "slow-sync: every disk sync waits %ld ms\n", delayMs);
}

void Wait() {
  timespec t{delayMs / 1000, (delayMs % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0) {}
}

}  // namespace

extern "C" int fdatasync(int fd) {
  Wait();
  return realFdatasync(fd);
}

extern "C" int fsync(int fd) {
  Wait();
  return realFsync(fd);
}
