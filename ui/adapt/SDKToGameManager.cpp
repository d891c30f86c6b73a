/*
 * Parses a JSON message from the native side and passes its notch answer to UIScreenAdaptive's
 * static setters. Other function names are ignored.
 */
#include "ui/adapt/SDKToGameManager.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "ui/adapt/UIScreenAdaptive.h"

void SDKToGameManager::NativeTooltoGameMessage(const std::string& message) {
  try {
    const nlohmann::json j = nlohmann::json::parse(message);
    const std::string function = j.at("function").get<std::string>();
    const std::string status = j.at("status").get<std::string>();
    if (function == "hasNotch") {
      UIScreenAdaptive::SetHasNotch(status == "1");
    } else if (function == "getScale") {
      std::size_t used = 0;
      const float scale = std::stof(status, &used);
      // stof stops at the first character it cannot use, so "0.05abc" would pass as 0.05. The
      // throw lands in the catch below.
      if (used != status.size()) throw std::invalid_argument("trailing text");
      UIScreenAdaptive::SetNotchScale(scale);
    }
  } catch (const std::exception&) {
    engine::Debug::LogError("工具组件解析消息失败,msg = " + message);
  }
}

void SDKToGameManager::SendSDKMessage(const std::string* json) {
  if (!json) {
    engine::Debug::LogError("发送SDK消息 JsonData is null");
    return;
  }
}
