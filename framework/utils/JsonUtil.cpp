#include "framework/utils/JsonUtil.h"

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "framework/utils/Crypto.h"
#include "framework/utils/Utf.h"

namespace ZVK {

std::string JsonUtil::ToJson(const nlohmann::json& obj, bool prettyPrint, bool unicodeEscape,
                             std::string_view newLine) {
  try {
    std::string text =
        obj.dump(prettyPrint ? 4 : -1, ' ', unicodeEscape, nlohmann::json::error_handler_t::replace);
    // Raw line feeds occur only between tokens: inside strings they are escaped.
    if (prettyPrint && !newLine.empty() && newLine != "\n") {
      std::string out;
      out.reserve(text.size());
      for (char c : text) {
        if (c == '\n')
          out.append(newLine);
        else
          out += c;
      }
      text = std::move(out);
    }
    return text;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("JsonUtil ToJson Exception ") + e.what());
    return {};
  }
}

std::string JsonUtil::ToPrettyJson(const nlohmann::json& obj, std::string_view newLine) {
  return ToJson(obj, true, true, newLine);
}

std::string JsonUtil::UnicodeEscape(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (char16_t unit : Utf::ToUtf16(input)) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
      continue;
    }
    const std::uint8_t be[] = {static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit & 0xFF)};
    out += "\\u" + Crypto::ToHex(std::span<const std::uint8_t>(be));
  }
  return out;
}

}  // namespace ZVK
