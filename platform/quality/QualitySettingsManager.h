#pragma once
// Applies the graphics preset of the device tier before the first frame:
// texture resolution, frame rate and shadow quality from the qualitySettings
// table. The chosen values are also kept in the preference store.
#include <functional>

#include "engine/core/Hook.h"

#include "framework/Singleton.h"

enum class EQualitySettings : int { Custom = 0, Standard = 1, High = 2, Perfect = 3 };
enum class ETextureQuality : int { Low = 0, Mid = 1, Hight = 2 };
enum class EResolutionQuality : int { Low = 0, Mid = 1, Hight = 2 };
enum class EFrameRateQuality : int { Low = 0, Hight = 1 };
enum class EShadowQuality : int { Low = 0, Medium = 1, Hight = 2 };

class QualitySettingsManager : public Singleton<QualitySettingsManager> {
 public:
  static constexpr const char* key_QualityLevel = "QualityLevel";
  static constexpr const char* key_DefaultQualityLevel = "DefaultQualityLevel";
  static constexpr const char* key_TextureQuality = "TextureQuality";
  static constexpr const char* key_FrameRateQuality = "FrameRateQuality";
  static constexpr const char* key_ResolutionQuality = "ResolutionQuality";
  static constexpr const char* key_ShadowQuality = "ShadowQuality";

  // The renderer's global settings a preset changes: the texture mipmap
  // limit (0 full, 1 half, 2 quarter resolution) and the engine quality
  // level. The engine has no quality settings of its own yet, so the values
  // are kept here for the renderer to read.
  static inline int globalTextureMipmapLimit = 0;
  static inline int engineQualityLevel = -1;
  // Applies a screen resolution (full screen); unset: the engine screen size.
  static inline engine::Hook<void(int width, int height)> setResolution;

  // Records the screen size and applies the level of the device tier.
  void Init();
  // The level for the device (1 to 3): computed and stored when recal, or
  // when nothing is stored yet.
  int GetDefaultLevelByDevice(bool recal);
  int DefaultQualityLevel() { return GetDefaultLevelByDevice(false); }
  // Applies the table row of the level (0 applies none) and stores the level.
  void SetQuality(int level, bool isInitSetting);
  int QualityLevel() const;
  void SetQualityLevel(int level) { SetQuality(level, false); }

  void SetTextureQuality(int level);
  void SetFrameRate(int level);
  void SetShadow(int level);
  void SetResolution(int level);
  int TextureQuality() const;
  int FrameRateQuality() const;
  int ShadowQuality() const;
  int ResolutionQuality() const;

  // Tier 1..5 to quality level: half, rounded up; 2 for an unknown tier.
  static int LevelOfTier(int tier);

  int originWidth = 0;
  int originHeight = 0;
};
