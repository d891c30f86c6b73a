/*
 * Holds process-wide settings as static fields, with small accessors that derive names, units and
 * layer indices from them. The fields are plain public variables: assigning one raises no signal,
 * and the accessors that read it see the new value on their next call. The stage type and stage
 * number together determine every selected-stage name.
 */
#pragma once
// A settings template kept from another kind of game (stages, ships, control
// types). The city game does not use it; it stays for the tools that read it.
#include <string>

#include "engine/core/Signal.h"

class GameSettings {
 public:
  // The enumerators carry explicit numbers, so reordering them leaves their integer values
  // unchanged.
  enum class EControlType { TOUCH = 0, RELATIVE_TOUCH = 1, JOYSTICK = 2 };
  enum class EStageType { NORMAL = 0, BONUS = 1, TOURNAMENT = 2 };
  enum class ESystemUnits { Unknown = 0, Metric = 1, Imperial = 2 };

  static inline int ROLE_MAX_LEVELS = 10;
  static inline std::string skill_save_path;
  static const std::string& GEAR_DATA_FLIE_PATH();
  static inline float GlobalAggression = 10.0f;
  static inline bool m_bLandscapeMode = false;
  static inline float m_fLandscapeModeSpawnOffset = 0.5f;
  static inline float m_fSpawnOffset = 0.5f;
  static inline float m_fMusicVolume = 0.7f;
  static inline float m_fSfxVolume = 1.0f;
  // In this and the next three fields -1 means not looked up yet. The matching accessor fills the
  // field on first use; setting it back to -1 forces a new lookup.
  static inline int m_nDefaultLayer = -1;
  static inline int m_nDynamicShadowsLayer = -1;
  static inline int m_nEnemyLayer = -1;
  static inline int m_nWaterLayer = -1;
  static inline EControlType m_eControlType = EControlType::TOUCH;
  // Selects the prefix for the stage-name functions and decides the three IsSelected tests.
  static inline EStageType m_eStageType = EStageType::NORMAL;
  static inline ESystemUnits m_eSystemUnits = ESystemUnits::Unknown;
  static inline int m_nAskForReviewActivated = 0;
  static inline int m_nSelectedShip = 0;
  static inline int m_nSelectedStageNumber = 0;
  static inline int m_ScreenResolution = 0;

  static engine::Signal<EControlType>& EventControlTypeChanged();
  static engine::Signal<float>& EventMusicMaxVolumeChanged();
  static engine::Signal<float>& EventSfxMaxVolumeChanged();

  static std::string SkillSavePath();
  static void SetSkillSavePath(const std::string& value);
  static std::string SkillReadPath() { return "Data/Skill"; }
  static std::string FileNameExtension() { return ""; }
  static bool LandscapeMode() { return true; }
  static int GetMaxStageCompleted() { return 13; }
  static bool GodMode() { return false; }
  static void SetGodMode(bool) {}
  static bool UnlockAll() { return false; }
  static void SetUnlockAll(bool) {}
  static bool TouchPressureSupported() { return false; }
  static float SpawnOffset() { return m_fSpawnOffset; }
  static ESystemUnits SystemUnits() { return m_eSystemUnits; }
  // Unknown counts as metric here and in SystemUnitsName, so the factor and the unit label stay
  // paired. Change both together when adding a unit system.
  static float SystemUnitsMultiplier() { return m_eSystemUnits == ESystemUnits::Imperial ? 0.031075f : 0.05f; }
  static std::string SystemUnitsName() { return m_eSystemUnits == ESystemUnits::Imperial ? "ft" : "m"; }
  static void Init() {}

  // These four return the cached index, asking the engine by layer name while the cache still
  // holds -1.
  static int DefaultLayer();
  static int DynamicShadowsLayer();
  static int EnemyLayer();
  static int WaterLayer();

  static bool IsSelectedNormalStage() { return m_eStageType == EStageType::NORMAL; }
  static bool IsSelectedBonusStage() { return m_eStageType == EStageType::BONUS; }
  static bool IsSelectedTournamentStage() { return m_eStageType == EStageType::TOURNAMENT; }
  static std::string GetStageNamePrefix(EStageType type);
  static std::string GetShortStageNamePrefix(EStageType type);
  static std::string GetStageStatusPrefix(EStageType type);
  static std::string StageNamePrefix() { return GetStageNamePrefix(m_eStageType); }
  static std::string ShortStageNamePrefix() { return GetShortStageNamePrefix(m_eStageType); }
  // The number is appended as it stands, without padding or a range check: type BONUS with number
  // 7 gives "Bonus 7".
  static std::string SelectedStageName() { return StageNamePrefix() + std::to_string(m_nSelectedStageNumber); }
  // Same number with the one-letter prefix: type BONUS with number 7 gives "B7".
  static std::string ShortSelectedStageName() {
    return ShortStageNamePrefix() + std::to_string(m_nSelectedStageNumber);
  }
  static std::string SelectedStageFileName();
};
