#include "framework/utils/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZVK::Utf8 {

#if defined(__SSE2__)
namespace {

// Unsigned byte compares on a signed-compare instruction set: flipping the top
// bit maps 0..255 onto -128..127 in the same order.
inline __m128i AtLeast(__m128i v, uint8_t c) {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  return _mm_cmpgt_epi8(_mm_xor_si128(v, flip), _mm_set1_epi8(static_cast<char>((c ^ 0x80) - 1)));
}
inline __m128i Is(__m128i v, uint8_t c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c))); }

// Sixteen bytes at once, branch-free: a byte must be a continuation byte
// exactly when a lead byte one, two or three places before it asks for one;
// C0, C1 and F5..FF never occur; and the second byte after E0, ED, F0 and F4
// keeps to its narrower range (no overlong forms, surrogates or code points
// past U+10FFFF). `prev` is the block before, for sequences that cross.
inline __m128i BlockErrors(__m128i v, __m128i prev) {
  const __m128i back1 = _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(prev, 15));
  const __m128i back2 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(prev, 14));
  const __m128i back3 = _mm_or_si128(_mm_slli_si128(v, 3), _mm_srli_si128(prev, 13));
  const __m128i wanted = _mm_or_si128(AtLeast(back1, 0xC0), _mm_or_si128(AtLeast(back2, 0xE0), AtLeast(back3, 0xF0)));
  const __m128i cont = _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)));  // 80..BF as signed bytes
  __m128i err = _mm_xor_si128(cont, wanted);
  err = _mm_or_si128(err, _mm_or_si128(Is(v, 0xC0), Is(v, 0xC1)));
  err = _mm_or_si128(err, AtLeast(v, 0xF5));
  err = _mm_or_si128(err, _mm_andnot_si128(AtLeast(v, 0xA0), Is(back1, 0xE0)));
  err = _mm_or_si128(err, _mm_and_si128(AtLeast(v, 0xA0), Is(back1, 0xED)));
  err = _mm_or_si128(err, _mm_andnot_si128(AtLeast(v, 0x90), Is(back1, 0xF0)));
  err = _mm_or_si128(err, _mm_and_si128(AtLeast(v, 0x90), Is(back1, 0xF4)));
  return err;
}

// The k bytes at q (k <= 8) in the low bytes of a word, the rest zero,
// reading nothing outside them. Loads of a word or two overlapping halves:
// bytes assembled in a stack buffer would be read back before their stores
// could be forwarded, which costs more than the check.
inline std::uint64_t LoadUpTo8(const uint8_t* q, std::size_t k) {
  if (k >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, q, 4);
    std::memcpy(&b, q + k - 4, 4);
    return a | (static_cast<std::uint64_t>(b) << (8 * (k - 4)));
  }
  if (k == 0) return 0;
  return q[0] | (static_cast<std::uint64_t>(q[k / 2]) << (8 * (k / 2))) |
         (static_cast<std::uint64_t>(q[k - 1]) << (8 * (k - 1)));
}

// The last partial block is read zero-padded: a sequence cut off by the end
// meets a zero right after the text where it wants a continuation byte. When
// the text fills its last block, one block of zeros after it does the same.
bool IsValidBlocks(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const std::size_t n = text.size();
  __m128i prev = _mm_setzero_si128();
  __m128i err = _mm_setzero_si128();
  std::size_t at = 0;
  for (; at + 16 <= n; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    err = _mm_or_si128(err, BlockErrors(v, prev));
    prev = v;
  }
  if (at < n) {
    const std::size_t t = n - at;
    const __m128i v = _mm_set_epi64x(static_cast<long long>(LoadUpTo8(p + at + 8, t > 8 ? t - 8 : 0)),
                                     static_cast<long long>(LoadUpTo8(p + at, t < 8 ? t : 8)));
    err = _mm_or_si128(err, BlockErrors(v, prev));
    prev = v;
  }
  if (n % 16 == 0) err = _mm_or_si128(err, BlockErrors(_mm_setzero_si128(), prev));
  return _mm_movemask_epi8(err) == 0;
}

}  // namespace
#endif

bool IsValidNonAscii(std::string_view text) {
#if defined(__SSE2__)
  // Below a block, one character at a time is quicker than setting one up.
  if (text.size() >= 16) return IsValidBlocks(text);
#endif
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const std::size_t n = text.size();
  const auto word = [&](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    return w;
  };
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs eight bytes at a time.
    while (i + 8 <= n) {
      const std::uint64_t high = word(i) & kHighBits;
      if (high != 0) {
        if constexpr (std::endian::native == std::endian::little) i += std::countr_zero(high) / 8;
        break;
      }
      i += 8;
    }
    while (i < n && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
    // Then the multi-byte sequences that follow, until ASCII again. Two- and
    // three-byte sequences whose lead byte allows any continuation (CJK text)
    // are checked inline; the rest go through Next.
    while (i < n && static_cast<std::uint8_t>(text[i]) >= 0x80) {
      const auto b0 = static_cast<std::uint8_t>(text[i]);
      const auto cont = [&](std::size_t k) { return (static_cast<std::uint8_t>(text[k]) & 0xC0) == 0x80; };
      if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && i + 2 < n && cont(i + 1) && cont(i + 2)) {
        i += 3;
        continue;
      }
      if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < n && cont(i + 1)) {
        i += 2;
        continue;
      }
      const Sequence s = Next(text, i);
      if (!s.valid) return false;
      i += s.length;
    }
  }
  return true;
}

std::string Sanitize(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes && IsValid(text)) return std::string(text);
  std::string out;
  out.reserve(std::min(text.size() + 8, maxBytes));
  for (std::size_t i = 0; i < text.size();) {
    const Sequence s = Next(text, i);
    const std::string_view piece = s.valid ? text.substr(i, s.length) : kReplacementBytes;
    if (out.size() + piece.size() > maxBytes) break;
    out.append(piece);
    i += s.length;
  }
  return out;
}

std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence s = Next(text, i);
    if (!s.valid) return std::nullopt;
    out.push_back(s.codePoint);
    i += s.length;
  }
  return out;
}

}  // namespace ZVK::Utf8
