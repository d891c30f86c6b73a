/*
 * Strip rebuilds the repaired text without the characters Dropped refuses, and Acceptable compares
 * a name with its own Strip result, so both follow one rule. Fold works apart from them, going
 * from UTF-8 to UTF-16, through ICU's normalizer and back. No state is kept between calls.
 */
#include "net/protocol/RoleName.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <vector>

#include "framework/utils/Utf.h"
#include "framework/utils/Utf8.h"

namespace net::rolename {
namespace {

bool Dropped(char32_t c) {
  if (c > 0xFFFF) return true;
  // These are assigned characters, so the category switch below would keep them.
  if (c >= 0x2702 && c <= 0x27B0) return true;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SURROGATE:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string Strip(std::string_view text) {
  const std::string clean = ZVK::Utf8::Sanitize(text);
  std::string out;
  for (std::size_t i = 0; i < clean.size();) {
    const ZVK::Utf8::Sequence s = ZVK::Utf8::Next(clean, i);
    // Moves on by at least one byte, so a zero length cannot stall the loop.
    i += s.length ? s.length : 1;
    if (!Dropped(s.codePoint)) ZVK::Utf::AppendUtf8(out, s.codePoint);
  }
  return out;
}

bool Acceptable(std::string_view name) {
  if (name.empty() || !ZVK::Utf8::IsValid(name) || Strip(name) != name) return false;
  if (name.find(' ') != std::string_view::npos) return false;
  bool visible = false;
  for (std::size_t i = 0; i < name.size();) {
    const ZVK::Utf8::Sequence s = ZVK::Utf8::Next(name, i);
    i += s.length ? s.length : 1;
    // U+3000 passes the space test above, so it may stand between letters but not make up the
    // whole name.
    if (!u_isUWhiteSpace(static_cast<UChar32>(s.codePoint))) visible = true;
  }
  return visible;
}

std::string Fold(std::string_view name) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfkcCf = unorm2_getNFKCCasefoldInstance(&err);
  if (U_FAILURE(err)) return {};
  const std::string clean = ZVK::Utf8::Sanitize(name);
  // UTF-16 never needs more units than UTF-8 has bytes; the extra one leaves room for a
  // terminator.
  std::vector<UChar> in(clean.size() + 1);
  int32_t inLen = 0;
  u_strFromUTF8(in.data(), static_cast<int32_t>(in.size()), &inLen, clean.data(), static_cast<int32_t>(clean.size()),
                &err);
  if (U_FAILURE(err)) return {};
  // Folding grows a text by a few times at most (ß to ss, ligatures).
  std::vector<UChar> out(static_cast<size_t>(inLen) * 4 + 16);
  // A result that outgrows the buffer counts as a failure, giving an empty string, not a cut one.
  const int32_t outLen =
      unorm2_normalize(nfkcCf, in.data(), inLen, out.data(), static_cast<int32_t>(out.size()), &err);
  if (U_FAILURE(err)) return {};
  // One unit takes at most three bytes, and a surrogate pair four for its two.
  std::string utf8(static_cast<size_t>(outLen) * 3 + 1, '\0');
  int32_t bytes = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &bytes, out.data(), outLen, &err);
  if (U_FAILURE(err)) return {};
  utf8.resize(static_cast<size_t>(bytes));
  return utf8;
}

}  // namespace net::rolename
