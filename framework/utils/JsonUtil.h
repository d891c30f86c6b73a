#pragma once
// JSON text from any value the JSON library can hold, and the \uXXXX escape
// of non-ASCII text.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ZVK {

class JsonUtil {
 public:
  // Indented by four spaces when prettyPrint; every non-ASCII character as
  // \uXXXX (lowercase hex) when unicodeEscape; line breaks of the pretty form
  // written as newLine when it is not empty (the library's "\n" otherwise).
  // Invalid UTF-8 in strings is written as U+FFFD. Never throws: a value that
  // cannot be written gives the empty text and an error line in the log.
  static std::string ToJson(const nlohmann::json& obj, bool prettyPrint, bool unicodeEscape,
                            std::string_view newLine = {});
  static std::string ToPrettyJson(const nlohmann::json& obj, std::string_view newLine = {});

  // Every UTF-16 code unit outside U+0000..U+007F replaced by a backslash, "u"
  // and four lowercase hex digits; ASCII passes unchanged.
  static std::string UnicodeEscape(std::string_view input);
};

}  // namespace ZVK
