#pragma once
// A string's bytes go from the body straight into the record's string, and
// are checked as UTF-8 in the same pass: ASCII (the saved data's JSON, nearly
// all the text a session receives) is seen sixteen bytes at a time while it is
// copied; only text with other bytes gets the full check afterwards.
// Pure functions; any thread.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/utils/Utf8.h"

namespace net::text {

// Copies n bytes; true when none of them has its high bit set. The tail of
// each size class is copied as one last block overlapping the one before it,
// so no byte is handled singly above four bytes.
[[gnu::always_inline]] inline bool CopyAscii(char* dst, const uint8_t* src, size_t n) {
#if defined(__SSE2__)
  if (n >= 16) {
    __m128i any = _mm_setzero_si128();
    size_t at = 0;
    for (; at + 16 <= n; at += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), v);
      any = _mm_or_si128(any, v);
    }
    if (at < n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), v);
      any = _mm_or_si128(any, v);
    }
    return _mm_movemask_epi8(any) == 0;
  }
#endif
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  uint64_t any = 0;
  if (n >= 8) {
    uint64_t w;
    size_t at = 0;
    for (; at + 8 <= n; at += 8) {
      std::memcpy(&w, src + at, 8);
      std::memcpy(dst + at, &w, 8);
      any |= w;
    }
    if (at < n) {
      std::memcpy(&w, src + n - 8, 8);
      std::memcpy(dst + n - 8, &w, 8);
      any |= w;
    }
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
    any = a | b;
  } else {
    for (size_t i = 0; i < n; ++i) {
      dst[i] = static_cast<char>(src[i]);
      any |= src[i];
    }
  }
  return (any & kHighBits) == 0;
}

// Short text with other bytes than ASCII (names, mostly Chinese): ASCII and
// the two- and three-byte sequences whose lead byte allows any continuation
// are checked here, without a call; any other byte sends the whole text to
// the full check.
[[gnu::always_inline]] inline bool ShortTextIsValid(const uint8_t* s, size_t n) {
  const auto cont = [s](size_t k) { return (s[k] & 0xC0) == 0x80; };
  for (size_t i = 0; i < n;) {
    const uint8_t b = s[i];
    if (b < 0x80) {
      ++i;
    } else if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < n && cont(i + 1) && cont(i + 2)) {
      i += 3;
    } else if (b >= 0xC2 && b <= 0xDF && i + 1 < n && cont(i + 1)) {
      i += 2;
    } else {
      return ZVK::Utf8::IsValidNonAscii(std::string_view(reinterpret_cast<const char*>(s), n));
    }
  }
  return true;
}

// Copies the n bytes at src to dst; false when they are not well-formed
// UTF-8.
[[gnu::always_inline]] inline bool CopyText(char* dst, const uint8_t* src, size_t n) {
  if (CopyAscii(dst, src, n)) [[likely]]
    return true;
  // The source, not the copy: reading back bytes just stored in other widths
  // would wait for the stores.
  if (n < 16) return ShortTextIsValid(src, n);
  return ZVK::Utf8::IsValidNonAscii(std::string_view(reinterpret_cast<const char*>(src), n));
}

// Makes `out` exactly the n bytes at src, reusing its storage when it is big
// enough (a record decoded again allocates nothing). False when the bytes are
// not well-formed UTF-8; `out` then holds them as they came and the caller
// repairs it.
[[gnu::always_inline]] inline bool AssignText(std::string& out, const uint8_t* src, size_t n) {
  if (out.size() != n) out.resize(n);
  return CopyText(out.data(), src, n);
}

}  // namespace net::text
