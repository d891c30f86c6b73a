#pragma once
// The byte stream of every frame and message body: typed little-endian reads
// and writes, strings as an unsigned 16-bit UTF-8 byte count and the bytes.
//
// Reads never fail for lack of data: missing bytes count as zero, so reading
// past the end gives 0, false or an empty string. The stream remembers that it
// ran short (Truncated), whether a list count or a string's byte count claimed
// more than the bytes could hold (Malformed; such a string reads as empty) and
// whether a string was not UTF-8 and was repaired with U+FFFD (InvalidText),
// so callers that must not act on a broken body (the server) can tell.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/protocol/WireText.h"

// Raised by WriteUTF8String for a string of more than 65535 UTF-8 bytes.
class StringTooLongError : public std::length_error {
 public:
  StringTooLongError();
};

class KeldMemoryStream {
 public:
  static constexpr size_t kMaxStringBytes = 65535;

  // Empty and growable: writes extend it; ToArray copies what was written.
  KeldMemoryStream();
  // Over the given bytes, read-only, position 0; the bytes are not copied and
  // must outlive the stream.
  explicit KeldMemoryStream(std::span<const uint8_t> buffer);

  KeldMemoryStream(const KeldMemoryStream&) = delete;
  KeldMemoryStream& operator=(const KeldMemoryStream&) = delete;

  int16_t ReadShort() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
  uint16_t ReadUShort() { return ReadLE<uint16_t>(); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
  uint32_t ReadUInt() { return ReadLE<uint32_t>(); }
  int64_t ReadLong() { return static_cast<int64_t>(ReadLE<uint64_t>()); }
  uint64_t ReadULong() { return ReadLE<uint64_t>(); }
  float ReadFloat();
  double ReadDouble();
  bool ReadBool();  // true only for the byte 1
  std::string ReadUTF8String();
  // The same into `out`, reusing its storage. Well-formed text that fits
  // the body (nearly all of it) is read inline.
  void ReadUTF8String(std::string& out) {
    const size_t left = Remaining();
    if (left >= 2) {
      const uint8_t* p = Data() + position_;
      const size_t n = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8);
      if (n <= left - 2 && net::text::AssignText(out, p + 2, n)) [[likely]] {
        position_ += 2 + n;
        return;
      }
    }
    ReadUTF8StringSlow(out);
  }

  void WriteShort(int16_t v);
  void WriteUShort(uint16_t v);
  void WriteInt(int32_t v);
  void WriteUInt(uint32_t v);
  void WriteLong(int64_t v);
  void WriteULong(uint64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  void WriteBool(bool v);
  // Throws StringTooLongError (and writes nothing) for more than 65535 bytes.
  void WriteUTF8String(std::string_view utf8);

  // Standard block read: copies up to dst.size() bytes, returns how many.
  size_t Read(std::span<uint8_t> dst);
  // The next byte, or -1 at the end.
  int ReadByte();
  void Write(std::span<const uint8_t> src);

  std::vector<uint8_t> ToArray() const;
  void Dispose();

  size_t Position() const { return position_; }
  void SetPosition(size_t p) { position_ = p; }
  size_t Length() const { return length_; }
  size_t Remaining() const { return position_ < length_ ? length_ - position_ : 0; }

  bool Truncated() const { return truncated_; }
  bool Malformed() const { return malformed_; }
  void MarkMalformed() { malformed_ = true; }
  bool InvalidText() const { return invalidText_; }

 private:
  // Copies `n` bytes at the position into dst (zero-filling what is missing)
  // and advances by n.
  void Take(uint8_t* dst, size_t n);
  void Put(const uint8_t* src, size_t n);
  void ReadUTF8StringSlow(std::string& out);
  const uint8_t* Data() const { return growable_ ? owned_.data() : data_; }
  // Typed reads are inline: a body is mostly small fields.
  template <class U>
  U ReadLE() {
    const uint8_t* p;
    uint8_t b[sizeof(U)];
    if (Remaining() >= sizeof(U)) [[likely]] {
      p = Data() + position_;
      position_ += sizeof(U);
    } else {
      Take(b, sizeof(U));
      p = b;
    }
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
  }
  template <class U>
  void WriteLE(U v);

  std::vector<uint8_t> owned_;
  const uint8_t* data_ = nullptr;
  size_t length_ = 0;
  size_t position_ = 0;
  bool growable_ = true;
  bool truncated_ = false;
  bool malformed_ = false;
  bool invalidText_ = false;
};
