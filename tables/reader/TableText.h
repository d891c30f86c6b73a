#pragma once
// The text of a table string. Invalid UTF-8 sequences become U+FFFD and every
// backslash followed by 'n' becomes a line feed; the common text (valid, no
// backslash) is recognised in one pass and stored as it stands.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::string DecodeTableText(const std::uint8_t* data, std::size_t size);
// The same, replacing the content of `out`.
void DecodeTableTextTo(const std::uint8_t* data, std::size_t size, std::string& out);

// IsPlainTableText from s[i] on, where i is at a character boundary: a
// word at a time.
inline bool IsPlainTableTextFrom(const std::uint8_t* s, std::size_t i, std::size_t n) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kBackslashes = 0x5C5C5C5C5C5C5C5CULL;
  const auto cont = [s](std::size_t k) { return (s[k] & 0xC0) == 0x80; };
  const auto word = [s](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, s + at, 8);
    return w;
  };
  while (i < n) {
    // ASCII eight bytes at a time; any byte equal to '\\' shows in `slash`.
    while (i + 8 <= n) {
      const std::uint64_t w = word(i);
      const std::uint64_t x = w ^ kBackslashes;
      const std::uint64_t slash = (x - kOnes) & ~x & kHigh;
      const std::uint64_t high = w & kHigh;
      if ((slash | high) == 0) {
        i += 8;
        continue;
      }
      if (slash != 0 && (high == 0 || std::countr_zero(slash) < std::countr_zero(high))) return false;
      i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
      break;
    }
    // A short ASCII end: the last eight bytes as one word (the ones before
    // `i` in it are checked already).
    if (i < n && n - i < 8 && n >= 8) {
      const std::uint64_t w = word(n - 8);
      const std::uint64_t x = w ^ kBackslashes;
      if ((((x - kOnes) & ~x) | w) & kHigh) {
        // not plain ASCII all the way: byte by byte below
      } else {
        return true;
      }
    }
    for (; i < n && s[i] < 0x80; ++i) {
      if (s[i] == '\\') return false;
    }
    // Runs of three-byte characters (all of CJK), one word compare each: a
    // lead byte 1110xxxx other than E0 and ED takes any two continuations.
    while (i + 4 <= n) {
      std::uint32_t w;
      std::memcpy(&w, s + i, 4);
      if (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
      if ((w & 0x00C0C0F0u) != 0x008080E0u || (w & 0xFF) == 0xE0 || (w & 0xFF) == 0xED) break;
      i += 3;
    }
    // The rest of a multi-byte run: two-byte characters, or three-byte ones
    // at the very end; anything rarer goes to the exact path.
    while (i < n && s[i] >= 0x80) {
      const std::uint8_t b0 = s[i];
      if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && i + 2 < n && cont(i + 1) && cont(i + 2)) {
        i += 3;
      } else if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < n && cont(i + 1)) {
        i += 2;
      } else {
        return false;
      }
    }
  }
  return true;
}

#if defined(__SSE2__)
namespace table_text {

// kMask[32 - n + i] is 0xFF for i < n (n <= 32) and zero after: a block
// loaded from there keeps a text's bytes and zeroes what follows it.
alignas(64) inline constexpr std::uint8_t kMask[64] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline __m128i Block(const std::uint8_t* s, std::size_t at, const std::uint8_t* mask) {
  return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask)));
}

// The bytes of a block that keep a text from standing as it is, without a
// branch: a backslash; a high byte that is neither a continuation byte nor
// the lead of a two-byte sequence or of a three-byte one that takes any
// continuations (E1..EF but ED: the rest go the exact way); a continuation
// byte where no lead asks for one, or none where one does. `leads` and
// `leads3` carry the lead bytes over to the next block; a zero byte after
// the text (the masked end) is where a sequence cut short shows.
inline __m128i Errors(__m128i v, __m128i& leads, __m128i& leads3) {
  const auto is = [](std::uint8_t c) { return _mm_set1_epi8(static_cast<char>(c)); };
  // Signed compares: 80..BF < C0 (as signed bytes) < C2..DF < E0 < E1..EF < F0.
  const __m128i cont = _mm_cmplt_epi8(v, is(0xC0));
  const __m128i lead2 = _mm_and_si128(_mm_cmpgt_epi8(v, is(0xC1)), _mm_cmplt_epi8(v, is(0xE0)));
  const __m128i lead3 = _mm_andnot_si128(_mm_cmpeq_epi8(v, is(0xED)),
                                         _mm_and_si128(_mm_cmpgt_epi8(v, is(0xE0)), _mm_cmplt_epi8(v, is(0xF0))));
  const __m128i lead = _mm_or_si128(lead2, lead3);
  const __m128i wanted = _mm_or_si128(_mm_or_si128(_mm_slli_si128(lead, 1), _mm_srli_si128(leads, 15)),
                                      _mm_or_si128(_mm_slli_si128(lead3, 2), _mm_srli_si128(leads3, 14)));
  leads = lead;
  leads3 = lead3;
  const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128());
  __m128i err = _mm_xor_si128(cont, wanted);
  err = _mm_or_si128(err, _mm_andnot_si128(_mm_or_si128(cont, lead), high));
  return _mm_or_si128(err, _mm_cmpeq_epi8(v, is('\\')));
}

// A sequence begun in the last block and cut off right at its end.
inline __m128i CutAtEnd(__m128i leads, __m128i leads3) {
  return _mm_or_si128(_mm_srli_si128(leads, 15), _mm_srli_si128(leads3, 14));
}

// IsPlainTableText for n <= 16 with 16 bytes readable, and for n <= 48
// with 48: one block or three, always, so that a text's length costs no
// branch beyond the one between the two sizes (a column's texts mostly keep
// to one of them: names and keys, descriptions and paths). ASCII alone
// (paths, keys, numbers) needs only its backslashes looked for; whether a
// text is ASCII mostly goes with its column too, so that branch is foreseen.
inline bool PlainUpTo16(const std::uint8_t* s, std::size_t n) {
  const __m128i v = Block(s, 0, kMask + 32 - n);
  const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
  if (_mm_movemask_epi8(v) == 0) return _mm_movemask_epi8(slash) == 0;
  __m128i leads = _mm_setzero_si128(), leads3 = _mm_setzero_si128();
  __m128i err = Errors(v, leads, leads3);
  err = _mm_or_si128(err, CutAtEnd(leads, leads3));
  return _mm_movemask_epi8(err) == 0;
}
inline bool PlainUpTo48(const std::uint8_t* s, std::size_t n) {
  const std::size_t over16 = n - 16;  // 1 to 32
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i v1 = Block(s, 16, kMask + 32 - over16);
  const __m128i v2 = Block(s, 32, kMask + 48 - over16);
  if (_mm_movemask_epi8(_mm_or_si128(v0, _mm_or_si128(v1, v2))) == 0) {
    const __m128i slash = _mm_set1_epi8('\\');
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v0, slash),
                                          _mm_or_si128(_mm_cmpeq_epi8(v1, slash), _mm_cmpeq_epi8(v2, slash)))) == 0;
  }
  __m128i leads = _mm_setzero_si128(), leads3 = _mm_setzero_si128();
  __m128i err = Errors(v0, leads, leads3);
  err = _mm_or_si128(err, Errors(v1, leads, leads3));
  err = _mm_or_si128(err, Errors(v2, leads, leads3));
  err = _mm_or_si128(err, CutAtEnd(leads, leads3));
  return _mm_movemask_epi8(err) == 0;
}

// The same for any length, with whole blocks readable: one branch a block.
inline bool PlainByBlocks(const std::uint8_t* s, std::size_t n) {
  __m128i leads = _mm_setzero_si128(), leads3 = _mm_setzero_si128(), err = _mm_setzero_si128();
  for (std::size_t at = 0; at < n; at += 16) {
    const std::size_t left = n - at;
    err = _mm_or_si128(err, Errors(Block(s, at, kMask + 32 - (left < 16 ? left : 16)), leads, leads3));
  }
  err = _mm_or_si128(err, CutAtEnd(leads, leads3));
  return _mm_movemask_epi8(err) == 0;
}

}  // namespace table_text
#endif

// True when the text may be stored as it stands: well-formed UTF-8 with no
// backslash (a "\n" in a table text becomes a line feed). False sends the
// text to DecodeTableTextTo, which is exact; so a false here may be cautious.
// `readable` (at least n) is how many bytes from s may be read (what follows
// the text is loaded but never judged): with a block or three of them, the
// text is checked in that many blocks without a branch.
[[gnu::noinline]] inline bool IsPlainTableTextAnyLength(const std::uint8_t* s, std::size_t n, std::size_t readable);
[[gnu::always_inline]] inline bool IsPlainTableText(const std::uint8_t* s, std::size_t n, std::size_t readable = 0) {
#if defined(__SSE2__)
  if (n <= 16 && readable >= 16) return table_text::PlainUpTo16(s, n);
  if (n <= 48 && readable >= 48) return table_text::PlainUpTo48(s, n);
#endif
  return IsPlainTableTextAnyLength(s, n, readable);
}

// IsPlainTableText for the rest: longer texts, and texts at the very end of
// their bytes (with sixteen bytes readable, whole blocks of ASCII or of
// three-byte characters are still checked a vector at a time).
inline bool IsPlainTableTextAnyLength(const std::uint8_t* s, std::size_t n, std::size_t readable) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (readable < n) readable = n;
  if (readable >= ((n + 15) & ~std::size_t{15})) return table_text::PlainByBlocks(s, n);
  // Lead bytes of three-byte characters sit at every third place of a block.
  constexpr unsigned kLeads = 0x1249;  // places 0, 3, 6, 9, 12 of fifteen
  constexpr unsigned kConts = 0x7FFF & ~kLeads;
  while (i < n && readable - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const std::size_t rem = n - i;
    const unsigned in16 = rem >= 16 ? 0xFFFFu : (1u << rem) - 1;
    const auto mask = [&v](int byteMask, int equals) {
      return static_cast<unsigned>(_mm_movemask_epi8(
          _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(byteMask))),
                         _mm_set1_epi8(static_cast<char>(equals)))));
    };
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)) & in16;
    if (mask(0xFF, '\\') & in16) return false;
    if (high == 0) {
      i += rem >= 16 ? 16 : rem;
      continue;
    }
    if (rem < 15 && rem % 3 != 0) break;
    const unsigned in15 = rem >= 15 ? 0x7FFFu : in16;
    const unsigned leads = mask(0xF0, 0xE0) & ~mask(0xFF, 0xE0) & ~mask(0xFF, 0xED);
    if ((leads & kLeads & in15) != (kLeads & in15) || (mask(0xC0, 0x80) & kConts & in15) != (kConts & in15)) break;
    i += rem >= 15 ? 15 : rem;
  }
#else
  (void)readable;
#endif
  return IsPlainTableTextFrom(s, i, n);
}

// The text of a table string into `out`, reusing its storage when it is big
// enough and otherwise sizing it exactly.
inline void StoreTableText(const std::uint8_t* p, std::size_t n, std::string& out, std::size_t readable = 0) {
  if (!IsPlainTableText(p, n, readable)) {
    DecodeTableTextTo(p, n, out);
    return;
  }
  if (out.capacity() < n)
    out = std::string(reinterpret_cast<const char*>(p), n);
  else
    out.assign(reinterpret_cast<const char*>(p), n);
}

