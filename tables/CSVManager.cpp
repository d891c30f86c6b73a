/*
 * Keeps parsed tables and their accessors in two maps under the table name, and turns coded text
 * columns into lists and dictionaries. A lookup goes through GetCSVTable, which reads and parses
 * the file when the map has no usable table; GetBytesData then asks that table for a row.
 * Unloading runs the accessors first and drops the map entries after. The static parsers build on
 * Split and touch no registry state.
 */
#include "tables/CSVManager.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "tables/reader/CSVHelper.h"
#include "engine/core/Utf8.h"
#include "engine/device/Log.h"

namespace {

// The pieces are views into `text`, which must outlive them. Empty pieces are kept, so "a~~b"
// gives three, and an empty text gives one empty piece; callers can therefore read element 0
// unchecked.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed piece must be one decimal int: "12a", "1 2" and values past the int range give
// nullopt.
std::optional<int> ParseInt(std::string_view piece) {
  std::string_view s = Trim(piece);
  // from_chars takes a minus but no plus, so the plus is removed here; the second check stops
  // "+-5" from then being read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view piece) {
  std::string_view s = Trim(piece);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", hence the finite check; exponents pass, so "1e3" is
  // 1000.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

constexpr std::string_view kWordSeparator = "\xE3\x80\x81";  // "、"

std::optional<std::string> DefaultLoadText(const std::string& name) {
  auto bytes = CSVHelper::ReadBuiltinFile(name, ".txt");
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

namespace {
const engine::HookToken kBuiltinText = CSVManager::loadTextResource.Install(DefaultLoadText);
}  // namespace

std::shared_ptr<CSVTable> CSVManager::GetCSVTable(std::string_view name) {
  std::string tableName(name);
  std::string path = CSVHelper::Combine(tableName);
  if (auto it = csvTableDic.find(tableName); it != csvTableDic.end()) {
    // A table emptied by an unload that kept its registration is read again.
    if (!it->second->IsUnloaded()) return it->second;
    // Only the map's reference goes; a caller still holding the emptied table keeps that object,
    // while later lookups get the new one.
    csvTableDic.erase(it);
  }
  std::shared_ptr<CSVTable> table;
  if (auto bytes = CSVHelper::GetBytes(path)) {
    table = CSVTable::Parse(std::move(*bytes), tableName);
  } else {
    engine::Debug::LogError(tableName + "表 读取失败: 没有找到 " + path + ".bytes");
    table = CSVTable::Empty(tableName);
  }
  csvTableDic[tableName] = table;
  return table;
}

// The first accessor registered under a name stays; adding the same one again is silent. The
// pointer is not owned, so the accessor must outlive its entry.
void CSVManager::AddCSVData(std::string_view tableName, CSVData* csvData) {
  auto [it, added] = csvDataDic.emplace(std::string(tableName), csvData);
  if (!added && it->second != csvData) {
    engine::Debug::LogError(std::string(tableName) + "表 已注册了另一个记录类");
  }
}

void CSVManager::RemoveCSVData(std::string_view name) {
  std::string tableName(name);
  csvDataDic.erase(tableName);
  csvTableDic.erase(tableName);
}

void CSVManager::UnLoadData(std::string_view name) {
  std::string tableName(name);
  // The accessor's UnLoadData(true) may call RemoveCSVData and erase this very entry, so `it` is
  // not used afterwards and the table is looked up afresh below.
  if (auto it = csvDataDic.find(tableName); it != csvDataDic.end()) it->second->UnLoadData(true);
  if (auto it = csvTableDic.find(tableName); it != csvTableDic.end()) it->second->UnLoad(true);
  RemoveCSVData(tableName);
}

void CSVManager::UnLoadALLTable() {
  engine::Debug::Log("UnLoadALlTable");
  // The pointers are copied out first so that an accessor changing csvDataDic while it unloads
  // cannot invalidate the walk.
  std::vector<CSVData*> records;
  records.reserve(csvDataDic.size());
  for (auto& [name, record] : csvDataDic) records.push_back(record);
  for (CSVData* record : records) record->UnLoadData(false);
  csvDataDic.clear();
  csvTableDic.clear();
}

// The shared_ptr from GetCSVTable is a temporary, so after this call the registry's entry is what
// keeps the table loaded; do not hold the row across an unload.
CSVBytesData* CSVManager::GetBytesData(std::string_view tableName, int key1) {
  return GetCSVTable(tableName)->GetByKey(key1);
}
CSVBytesData* CSVManager::GetBytesData(std::string_view tableName, int key1, int key2) {
  return GetCSVTable(tableName)->GetByKey(key1, key2);
}
CSVBytesData* CSVManager::GetBytesData(std::string_view tableName, int key1, int key2, int key3) {
  return GetCSVTable(tableName)->GetByKey(key1, key2, key3);
}
CSVBytesData* CSVManager::GetBytesData(std::string_view tableName, int key1, int key2, int key3, int key4) {
  return GetCSVTable(tableName)->GetByKey(key1, key2, key3, key4);
}
CSVBytesData* CSVManager::GetBytesData(std::string_view tableName, int key1, int key2, int key3, int key4,
                                       int key5) {
  return GetCSVTable(tableName)->GetByKey(key1, key2, key3, key4, key5);
}

std::shared_ptr<CSVTable> CSVManager::GetTable(std::string_view tableName) {
  return Instance().GetCSVTable(tableName);
}

void CSVManager::DoInitSensititeWord() {
  sensitite_word.clear();
  std::optional<std::string> text = loadTextResource.IsSet() ? loadTextResource("sensitite_word") : std::nullopt;
  if (!text) return;
  const std::string_view body = engine::utf8::StripBom(*text);
  if (body.empty()) return;
  std::size_t start = 0;
  int position = 0;
  while (true) {
    std::size_t at = body.find(kWordSeparator, start);
    std::string_view word = at == std::string_view::npos ? body.substr(start) : body.substr(start, at - start);
    // emplace keeps the first position of a repeated word, yet the count goes on: "a、b、a、c" stores
    // a as "0", b as "1" and c as "3".
    sensitite_word.emplace(std::string(word), std::to_string(position));
    ++position;
    if (at == std::string_view::npos) break;
    start = at + kWordSeparator.size();
  }
}

bool CSVManager::CheckSensititeWord(const std::string& s) const {
  if (sensitite_word.empty()) return false;
  return sensitite_word.count(s) != 0;
}

std::optional<std::vector<std::string>> CSVManager::GetListSimpleString(std::string_view msg) {
  if (msg.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (std::string_view piece : Split(msg, '~')) out.emplace_back(piece);
  return out;
}

std::optional<std::vector<int>> CSVManager::GetList(std::string_view msg) {
  if (msg.empty()) return std::nullopt;
  std::vector<int> out;
  for (std::string_view piece : Split(msg, '~')) {
    auto v = ParseInt(piece);
    // An empty piece is no number, so a trailing "~" as in "1~2~" voids the whole list.
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

std::optional<std::vector<int>> CSVManager::GetListSimple(std::string_view msg) { return GetList(msg); }

// With def1 1, "5_2~7" gives 5 the value 2 and 7 the value 1. The default stands in only where "_"
// is absent: "5_" has an empty second part and fails. Parts after the second are ignored.
std::optional<IntDict> CSVManager::GetDictionary(std::string_view msg, int def1) {
  if (msg.empty()) return std::nullopt;
  IntDict out;
  for (std::string_view entry : Split(msg, '~')) {
    auto parts = Split(entry, '_');
    auto key = ParseInt(parts[0]);
    if (!key) return std::nullopt;
    int value = def1;
    if (parts.size() >= 2) {
      auto v = ParseInt(parts[1]);
      if (!v) return std::nullopt;
      value = *v;
    }
    if (!out.insert(*key, value)) return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::pair<int, int>>> CSVManager::GetList(std::string_view msg, int def1) {
  if (msg.empty()) return std::nullopt;
  std::vector<std::pair<int, int>> out;
  for (std::string_view entry : Split(msg, '~')) {
    auto parts = Split(entry, '_');
    auto first = ParseInt(parts[0]);
    if (!first) return std::nullopt;
    int second = def1;
    if (parts.size() >= 2) {
      auto v = ParseInt(parts[1]);
      if (!v) return std::nullopt;
      second = *v;
    }
    // Nothing is keyed here, so a repeated first number stays: "3_4~3" with def1 0 gives (3,4) and
    // (3,0).
    out.emplace_back(*first, second);
  }
  return out;
}

std::optional<std::vector<std::pair<float, float>>> CSVManager::GetList(std::string_view msg, float def1) {
  if (msg.empty()) return std::nullopt;
  std::vector<std::pair<float, float>> out;
  for (std::string_view entry : Split(msg, '~')) {
    auto parts = Split(entry, '_');
    auto first = ParseFloat(parts[0]);
    if (!first) return std::nullopt;
    float second = def1;
    if (parts.size() >= 2) {
      auto v = ParseFloat(parts[1]);
      if (!v) return std::nullopt;
      second = *v;
    }
    out.emplace_back(*first, second);
  }
  return out;
}

// With def1 8 and def2 9, "1_2-3~4_5~6" gives (1,2,3), (4,5,9) and (6,8,9).
std::optional<std::vector<std::tuple<int, int, int>>> CSVManager::GetList(std::string_view msg, int def1,
                                                                          int def2) {
  if (msg.empty()) return std::nullopt;
  std::vector<std::tuple<int, int, int>> out;
  for (std::string_view entry : Split(msg, '~')) {
    auto parts = Split(entry, '_');
    auto first = ParseInt(parts[0]);
    if (!first) return std::nullopt;
    if (parts.size() == 1) {
      out.emplace_back(*first, def1, def2);
      continue;
    }
    // Here "-" separates, so a minus before the second number leaves an empty first piece: "1_-2"
    // gives nullopt.
    auto pieces = Split(parts[1], '-');
    auto second = ParseInt(pieces[0]);
    if (!second) return std::nullopt;
    int third = def2;
    if (pieces.size() >= 2) {
      auto v = ParseInt(pieces[1]);
      if (!v) return std::nullopt;
      third = *v;
    }
    out.emplace_back(*first, *second, third);
  }
  return out;
}

std::optional<std::string> CSVManager::DictToString(const IntDict& dict) {
  if (dict.empty()) return std::nullopt;
  std::string out;
  for (const auto& [key, value] : dict) {
    if (!out.empty()) out += '~';
    out += std::to_string(key);
    out += '_';
    out += std::to_string(value);
  }
  return out;
}

// {1, 2, 3} gives 123 and {0, 5} gives 5. A negative item is readable only in first place: {-1, 2}
// is -12, while {1, -2} makes "1-2" and throws, as does a result past the int range.
int CSVManager::ListToInt(const std::vector<int>& list) {
  if (list.empty()) return 0;
  std::string text;
  for (int v : list) text += std::to_string(v);
  auto value = ParseInt(text);
  if (!value) throw std::invalid_argument("ListToInt: " + text + " 不是 32 位整数");
  return *value;
}

// {1:2, 3:4} merged with {3:5, 6:7} gives {1:2, 3:9, 6:7}; both inputs stay unchanged.
IntDict CSVManager::MergeDictionary(const IntDict& a, const IntDict& b) {
  IntDict out = a;
  for (const auto& [key, value] : b) {
    if (int* have = out.find(key)) {
      // Wraps like the game's unchecked int sum instead of overflowing.
      *have = static_cast<int>(static_cast<unsigned>(*have) + static_cast<unsigned>(value));
    } else {
      out.insert(key, value);
    }
  }
  return out;
}

bool CSVManager::ComparedArray(const std::vector<int>& a, const std::vector<int>& b) {
  int ignored = -1;
  return ComparedArray(a, b, ignored);
}

// The order of `a` decides which shared value is reported: {4, 2, 3} against {3, 2} gives 2. Since
// -1 may itself be a shared value, the return value is what tells a match.
bool CSVManager::ComparedArray(const std::vector<int>& a, const std::vector<int>& b, int& output_value) {
  output_value = -1;
  for (int x : a) {
    for (int y : b) {
      if (x == y) {
        output_value = x;
        return true;
      }
    }
  }
  return false;
}
