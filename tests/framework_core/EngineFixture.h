/*
 * Gives each test its own temporary folder with the scene files and a backend running on it. SetUp
 * writes the files before Init gets the folder, and TearDown shuts the backend down before
 * deleting them.
 */
#pragma once
// A headless engine with two tiny scenes, "A" (loaded at start) and "B".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/SceneManager.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number and the process id keep test processes running side by side out of each
    // other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("fwcore-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    for (const char* name : {"A", "B"}) {
      std::ofstream(dir_ / (std::string(name) + ".json")) << R"({"objects": [{"name": "Ground"}]})";
    }
    engine::HeadlessConfig cfg;
    cfg.sceneFolder = dir_;
    backend.Init(cfg);
    engine::SceneManager::LoadScene("A");
    backend.Frame();
  }
  void TearDown() override {
    backend.Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    backend.Frame();
  }

  engine::HeadlessBackend backend;

 private:
  std::filesystem::path dir_;
};
