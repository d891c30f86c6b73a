/*
 * Holds the chosen language, stores it in the preferences, and answers lookups from a dictionary
 * filled from that language's table. ReadLanguage ends in SetLanguage, directly or through
 * GetLanguage, and SetLanguage rebuilds the dictionary through ReloadLanguageCSV. Lookups only
 * read the dictionary, so curLanguage and language_dict must change together.
 */
#include "assets/lang/LanguageManager.h"

#include <charconv>

#include "tables/CSVManager.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"

namespace {

// The position of a name is its enum value, and both functions below count on exactly five
// entries.
constexpr std::string_view kNames[] = {"None", "ZH_Hans", "ZH_Hant", "English", "Japan"};

// Trims ASCII white space and the ideographic space.
std::string Trim(const std::string& s) {
  // Three UTF-8 bytes that form one character, so they are compared and removed as a unit; a
  // single byte of them also occurs inside other characters.
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::string_view v = s;
  while (true) {
    if (!v.empty() && white(v.front())) {
      v.remove_prefix(1);
    } else if (v.substr(0, 3) == kIdeographicSpace) {
      v.remove_prefix(3);
    } else {
      break;
    }
  }
  while (true) {
    if (!v.empty() && white(v.back())) {
      v.remove_suffix(1);
    } else if (v.size() >= 3 && v.substr(v.size() - 3) == kIdeographicSpace) {
      v.remove_suffix(3);
    } else {
      break;
    }
  }
  return std::string(v);
}

// Turns a typed backslash followed by n into one line feed. A lone backslash at the end is kept,
// since the bounds test comes before the look ahead.
std::string LineFeeds(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string_view LanguageName(ELanguageType language) {
  int i = static_cast<int>(language);
  return i >= 0 && i < 5 ? kNames[i] : std::string_view();
}

// "English" and "3" both give English. "3x" is refused because the number must use up the whole
// text, and "5" because it is out of range.
std::optional<ELanguageType> ParseLanguage(std::string_view text) {
  for (int i = 0; i < 5; ++i) {
    if (text == kNames[i]) return static_cast<ELanguageType>(i);
  }
  int n = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec == std::errc() && end == text.data() + text.size() && n >= 0 && n < 5) return static_cast<ELanguageType>(n);
  return std::nullopt;
}

// Order of choice: the stored language, then defaultLanguage, then the device's.
void LanguageManager::ReadLanguage() {
  if (GetLanguage()) return;
  if (defaultLanguage != ELanguageType::None) {
    SetLanguage(defaultLanguage);
  } else {
    SetLanguage(getLanguageBySystem.CallOr(ELanguageType::ZH_Hans));
  }
}

bool LanguageManager::GetLanguage() {
  if (!engine::Preferences::HasKey(key)) return false;
  auto language = ParseLanguage(engine::Preferences::GetString(key));
  if (!language || *language == ELanguageType::None) return false;
  SetLanguage(*language);
  return true;
}

void LanguageManager::SetLanguage(ELanguageType _language) {
  if (_language == ELanguageType::None || LanguageName(_language).empty()) {
    engine::Debug::LogError("设置了空语言");
    return;
  }
  // Set before the reload, which builds the table name from it.
  curLanguage = _language;
  engine::Preferences::SetString(key, LanguageName(_language));
  ReloadLanguageCSV();
}

void LanguageManager::ReloadLanguageCSV() {
  // Emptied first, so no entry of the previous language survives, even when the new table is
  // missing.
  language_dict = {};
  if (curLanguage != ELanguageType::ZH_Hans) LoadLanguageBytes();
}

void LanguageManager::LoadLanguageBytes() {
  std::string tableName = std::string(kTablePrefix) + std::string(LanguageName(curLanguage));
  auto table = CSVManager::Instance().GetCSVTable(tableName);
  if (!table) return;
  try {
    for (auto& [rowKey, row] : table->GetAllCSVBytesData()) {
      row.BeginLoad();
      // Columns are read in sequence, so the leading number is read only to step past it.
      row.ReadIntValue();
      std::string source = LineFeeds(Trim(row.ReadString()));
      std::string chinese = LineFeeds(Trim(row.ReadString()));
      std::string translated = LineFeeds(Trim(row.ReadString()));
      // With two rows of the same key, emplace keeps the first.
      language_dict.emplace(source + chinese, std::move(translated));
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError("翻译表 " + tableName + " 解析失败");
    engine::Debug::LogError(e.what());
  }
}

std::string LanguageManager::GetLanguageKey(const std::string& _chinese_content, const std::string& _table_name) const {
  return _table_name + Trim(_chinese_content);
}

std::string LanguageManager::GetLanguageValue(const std::string& _chinese_content,
                                              const std::string& _table_name) const {
  std::string trimmed = Trim(_chinese_content);
  if (trimmed.empty()) return std::string();
  std::string display = LineFeeds(trimmed);
  if (curLanguage == ELanguageType::ZH_Hans) return display;
  auto it = language_dict.find(GetLanguageKey(_chinese_content, _table_name));
  // "#" marks a text without an entry, "※" an entry whose translation is empty; both still show
  // the Chinese.
  if (it == language_dict.end()) return "#" + display;
  if (it->second.empty()) return "※" + display;
  return it->second;
}
