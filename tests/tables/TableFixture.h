#pragma once
// Serves table files from memory through the registry's byte-loader hook and
// counts the reads; restores the hook and empties the registry afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tables/reader/CSVHelper.h"
#include "tables/CSVManager.h"

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CSVManager::Instance().UnLoadALLTable();
    loader_ = CSVHelper::loadBytes.Install([this](const std::string& path) -> std::optional<TableBytes> {
      ++reads_[path];
      auto it = files_.find(path);
      if (it == files_.end()) return std::nullopt;
      return it->second;
    });
  }
  void TearDown() override {
    CSVManager::Instance().UnLoadALLTable();
    loader_.Reset();
  }

  void Serve(const std::string& table, std::vector<std::uint8_t> bytes) {
    files_["Data/Table/" + table] = std::move(bytes);
  }
  int Reads(const std::string& table) { return reads_["Data/Table/" + table]; }

  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::map<std::string, int> reads_;
  engine::HookToken loader_;
};
