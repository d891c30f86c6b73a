/*
 * Builds the paths, layer indices, stage names and change signals that the settings class hands
 * out. Layer indices are looked up by name on first request and kept in the class's static fields.
 * Stage names combine a prefix chosen by stage type with the selected number, so they follow the
 * selection at the moment of the call.
 */
#include "framework/core/GameSettings.h"

#include "engine/core/ProjectSettings.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"

namespace {

// The field is the cache and -1 marks it as not yet filled. Should the lookup itself give -1, the
// next call looks again.
int LookUpOnce(int& field, const char* name) {
  if (field == -1) field = engine::LayerMask::NameToLayer(name);
  return field;
}

void UnknownStage() { engine::Debug::LogError("DialogQuitStage -> GetStageName -> Nieznany Typ! Uzupelnic!"); }

// The authoring project's table folder beside the application's data.
std::string DevelopDataPath() { return engine::Application::packagedFolder().string() + "/../TableTool/data"; }

}  // namespace

// The string is built on the first call; later calls return a reference to the same object.
const std::string& GameSettings::GEAR_DATA_FLIE_PATH() {
  static const std::string path = DevelopDataPath() + "/Server/gear_structs.xml";
  return path;
}

// Created on first use and shared by all callers, so a listener and a sender that both come
// through here meet on the same signal.
engine::Signal<GameSettings::EControlType>& GameSettings::EventControlTypeChanged() {
  static engine::Signal<EControlType> s;
  return s;
}
engine::Signal<float>& GameSettings::EventMusicMaxVolumeChanged() {
  static engine::Signal<float> s;
  return s;
}
engine::Signal<float>& GameSettings::EventSfxMaxVolumeChanged() {
  static engine::Signal<float> s;
  return s;
}

std::string GameSettings::SkillSavePath() {
  skill_save_path = engine::Application::packagedFolder().string() + "/../TableTool/data/Skill";
  return skill_save_path;
}

void GameSettings::SetSkillSavePath(const std::string& value) {
  skill_save_path = value;
  engine::Preferences::SetString("SkillSavePath", value);
  engine::Preferences::Save();
}

int GameSettings::DefaultLayer() { return LookUpOnce(m_nDefaultLayer, "Default"); }
int GameSettings::DynamicShadowsLayer() { return LookUpOnce(m_nDynamicShadowsLayer, "DynamicShadows"); }
int GameSettings::EnemyLayer() { return LookUpOnce(m_nEnemyLayer, "Enemy"); }
int GameSettings::WaterLayer() { return LookUpOnce(m_nWaterLayer, "Water"); }

std::string GameSettings::GetStageNamePrefix(EStageType type) {
  switch (type) {
    case EStageType::NORMAL: return "Stage ";
    case EStageType::BONUS: return "Bonus ";
    case EStageType::TOURNAMENT: return "Tournament ";
  }
  // Reached when the value is none of the three enumerators, such as an integer cast to the type.
  // It logs and yields an empty prefix, so a name built from it is the bare number.
  UnknownStage();
  return {};
}

std::string GameSettings::GetShortStageNamePrefix(EStageType type) {
  switch (type) {
    case EStageType::NORMAL: return "S";
    case EStageType::BONUS: return "B";
    case EStageType::TOURNAMENT: return "T";
  }
  UnknownStage();
  return {};
}

std::string GameSettings::GetStageStatusPrefix(EStageType type) {
  switch (type) {
    case EStageType::NORMAL: return "StageStatus_";
    case EStageType::BONUS: return "BonusStatus_";
    case EStageType::TOURNAMENT: return "TournamentStatus_";
  }
  UnknownStage();
  return {};
}

std::string GameSettings::SelectedStageFileName() {
  std::string name = SelectedStageName();
  // A bonus stage keeps its plain name, for example "Bonus 3"; the other two types get the
  // extension appended.
  if (m_eStageType == EStageType::NORMAL || m_eStageType == EStageType::TOURNAMENT) name += FileNameExtension();
  return name;
}
