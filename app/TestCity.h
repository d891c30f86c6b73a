#pragma once
// The developer tools' city without the login road: `--developer --test-city`
// sets up the asset manager as the application object would, then opens the
// scene "TestCity", whose TestTool loads the local saves and drives the city.
// The state dump "testcity" shows the driver and the items it placed.
#include <vector>

#include "engine/core/Hook.h"

class TestCity {
 public:
  TestCity();
  TestCity(const TestCity&) = delete;
  TestCity& operator=(const TestCity&) = delete;

  // False (with a line on stderr) while the developer gate is off.
  static bool Start();

 private:
  std::vector<engine::HookToken> tokens;
};
