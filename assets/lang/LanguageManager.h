#pragma once
// The translation layer: a chosen language, its translation table
// "client_translation_<language>", and lookup of a translated text by its
// Chinese source text. The game never turns it on, so it stays in simplified
// Chinese; the hooks are left for an implementation that does.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/Singleton.h"

namespace engine {
class Asset;
class Sprite;
class SceneObject;
}  // namespace engine

enum class ELanguageType : int { None = 0, ZH_Hans = 1, ZH_Hant = 2, English = 3, Japan = 4 };

// The member's name ("English"); empty for a value that is no member.
std::string_view LanguageName(ELanguageType language);
// A member by its name (case-sensitive) or its decimal number.
std::optional<ELanguageType> ParseLanguage(std::string_view text);

class LanguageManager : public Singleton<LanguageManager> {
 public:
  // What the language layer asks of the asset layer, the device and the
  // widget toolkit; unset, the tools leave their widgets as they are.
  static inline engine::Hook<std::shared_ptr<engine::Asset>(int id)> loadObject{
      engine::Need::optional, "LanguageManager::loadObject"};
  static inline engine::Hook<std::shared_ptr<engine::Sprite>(int id, const std::string& spriteName)> loadSprite{
      engine::Need::optional, "LanguageManager::loadSprite"};
  static inline engine::Hook<int(const std::string& textureName)> getTextureID{
      engine::Need::optional, "LanguageManager::getTextureID"};
  static inline engine::Hook<int(const std::string& fontName)> getImageFontID{
      engine::Need::optional, "LanguageManager::getImageFontID"};
  static inline engine::Hook<int()> getFontID{engine::Need::optional, "LanguageManager::getFontID"};
  // The device's language; unset, simplified Chinese.
  static inline engine::Hook<ELanguageType()> getLanguageBySystem{
      engine::Need::optional, "LanguageManager::getLanguageBySystem"};
  static inline engine::Hook<void(engine::SceneObject& widget, const std::shared_ptr<engine::Asset>& font)> setFont{
      engine::Need::optional, "LanguageManager::setFont"};

  static constexpr const char* key = "Language";
  static constexpr const char* kTablePrefix = "client_translation_";

  void Init() { ReadLanguage(); }
  void ReadLanguage();
  // Applies the stored language; false when none (or no member) is stored.
  bool GetLanguage();
  void SetLanguage(ELanguageType _language);
  void ReloadLanguageCSV();
  void LoadLanguageBytes();
  std::string GetLanguageValue(const std::string& _chinese_content, const std::string& _table_name) const;
  std::string GetLanguageKey(const std::string& _chinese_content, const std::string& _table_name) const;
  std::string GetText(int _id, const std::vector<std::string>& args = {}) const { return std::string(); }
  static std::string GetTextById(int _id, const std::vector<std::string>& args = {}) { return std::string(); }
  ELanguageType CurLanguage() const { return curLanguage; }

  ELanguageType curLanguage = ELanguageType::ZH_Hans;
  ELanguageType defaultLanguage = ELanguageType::ZH_Hans;
  std::unordered_map<std::string, std::string> language_dict;
};
