#pragma once
// Mouth-sync data: per voice event, the mouth-opening values, read from one
// file per sound bank ("Data/VoiceMouth/<bank>.bytes").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/Singleton.h"

struct VoiceMouth {
  std::vector<float> totalList;
  float pinglv = 0;
  std::vector<std::uint8_t> bytes;  // the record as read, first to last byte
};

class VoiceMouthManager : public Singleton<VoiceMouthManager> {
 public:
  void ReadAllVoiceMouth(const std::string& bankName);
  // Null (and an error line) when the bank or the event has no record.
  const VoiceMouth* GetVoiceMouth(const std::string& bankName, const std::string& eventName);
  const VoiceMouth* GetVoiceMouthById(int id);
  void ReadAllVoiceMouthByID(int id);
  void ClearAllVoiceMouth() { voiceMouthBankDic.clear(); }
  bool HasBank(const std::string& bankName) const { return voiceMouthBankDic.count(bankName) != 0; }

  // Parses a bank file; on a damaged file, nothing and why. Every length and
  // count is checked against the bytes left before anything is read or sized.
  static std::optional<std::map<std::string, VoiceMouth>> Parse(const std::vector<std::uint8_t>& data,
                                                                std::string* error);

  std::string voiceMouthDataPath = "Data/VoiceMouth";
  std::map<std::string, std::map<std::string, VoiceMouth>> voiceMouthBankDic;
  // Reads a bank file by path; installed by whoever owns the resources.
  static inline engine::Hook<std::optional<std::vector<std::uint8_t>>(const std::string& path)> loadBytes{
      engine::Need::required, "VoiceMouthManager::loadBytes"};
};

class VoiceMouthSetup {
 public:
  // The loader reads the bank's file from the built-in resources; keep the
  // token for as long as it should answer.
  [[nodiscard]] static engine::HookToken Setup();
};
