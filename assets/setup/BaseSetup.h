#pragma once
// The first thing the application object runs: the build's version numbers,
// then the setup file and the build flags copied from it.
namespace ZVK {

class BaseSetup {
 public:
  // False when the setup file did not load (a schema error has then asked the
  // application to quit).
  static bool Setup();
};

}  // namespace ZVK
