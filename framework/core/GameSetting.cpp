/*
 * Asks the engine for the persistent folder on each call.
 */
#include "framework/core/GameSetting.h"

#include "engine/device/Application.h"

namespace ZVK {

std::string BaseConfig::webBasePath() { return engine::Application::persistentFolder().string(); }

}  // namespace ZVK
