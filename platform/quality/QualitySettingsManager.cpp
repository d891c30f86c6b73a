/*
 * Turns the device tier into a graphics preset and applies it. Init measures the screen, has
 * DeviceLevelController rate the device, and passes the resulting level to SetQuality, which hands
 * one table row to the texture, frame rate and shadow setters. Each setter stores its level in
 * Preferences, where the getters read it back. Resolution is not part of a preset and is set
 * separately.
 */
#include "platform/quality/QualitySettingsManager.h"

#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "platform/quality/DeviceLevelController.h"
#include "tables/CSVQualitySettings.h"

using engine::Preferences;

int QualitySettingsManager::LevelOfTier(int tier) {
  if (tier < 0) return 2;
  // Tiers 1 and 2 give level 1, 3 and 4 give 2, and 5 gives 3.
  return (tier + 1) / 2;
}

void QualitySettingsManager::Init() {
  originWidth = engine::Screen::width();
  originHeight = engine::Screen::height();
  // Rates the device afresh and replaces both the stored default and the stored current level.
  int level = GetDefaultLevelByDevice(true);
  SetQuality(level, false);
}

int QualitySettingsManager::GetDefaultLevelByDevice(bool recal) {
  if (!recal && Preferences::HasKey(key_DefaultQualityLevel)) return Preferences::GetInt(key_DefaultQualityLevel);
  int level = LevelOfTier(ZVK::Quality::DeviceLevelController::GetDeviceLevel());
  Preferences::SetInt(key_DefaultQualityLevel, level);
  return level;
}

void QualitySettingsManager::SetQuality(int level, bool) {
  // Level 0 or a level without a row leaves the settings as they are, but the level is still
  // stored.
  if (level != 0) {
    if (auto row = CSVQualitySettings::GetQualitySettings(level)) {
      SetTextureQuality(row->texture);
      SetFrameRate(row->AndroidframeRate);
      SetShadow(row->shadow);
    }
  }
  Preferences::SetInt(key_QualityLevel, level);
}

int QualitySettingsManager::QualityLevel() const { return Preferences::GetInt(key_QualityLevel, 0); }

void QualitySettingsManager::SetTextureQuality(int level) {
  // The limit runs opposite to the level; an unknown level keeps the current limit.
  int limit = level == 0 ? 2 : level == 1 ? 1 : level == 2 ? 0 : -1;
  if (limit >= 0) {
    globalTextureMipmapLimit = limit;
  }
  Preferences::SetInt(key_TextureQuality, level);
}

void QualitySettingsManager::SetFrameRate(int level) {
  engine::Application::SetTargetFrameRate(level != 0 ? 60 : 45);
  Preferences::SetInt(key_FrameRateQuality, level);
}

void QualitySettingsManager::SetShadow(int level) {
  int quality = level == 0 ? 0 : level == 1 ? 2 : level == 2 ? 3 : -1;
  if (quality >= 0) {
    engineQualityLevel = quality;
  }
  Preferences::SetInt(key_ShadowQuality, level);
}

void QualitySettingsManager::SetResolution(int level) {
  // Scales the size taken in Init, not the current one, so repeated calls do not compound. Before
  // Init that size is 0 by 0.
  float factor = level == 0 ? 0.9f : level == 1 ? 0.95f : 1.0f;
  int w = static_cast<int>(factor * static_cast<float>(originWidth));
  int h = static_cast<int>(factor * static_cast<float>(originHeight));
  if (setResolution.IsSet()) {
    setResolution(w, h);
  } else {
    engine::Screen::SetSize(w, h);
  }
  Preferences::SetInt(key_ResolutionQuality, level);
}

int QualitySettingsManager::TextureQuality() const { return Preferences::GetInt(key_TextureQuality); }
int QualitySettingsManager::FrameRateQuality() const { return Preferences::GetInt(key_FrameRateQuality); }
int QualitySettingsManager::ShadowQuality() const { return Preferences::GetInt(key_ShadowQuality); }
int QualitySettingsManager::ResolutionQuality() const { return Preferences::GetInt(key_ResolutionQuality); }
