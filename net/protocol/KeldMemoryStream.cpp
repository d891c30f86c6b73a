/*
 * Moves bytes between typed values and a buffer that is either owned and growable or borrowed and
 * read-only. Typed writes pass through WriteLE to Put, while reads take from the buffer Data()
 * picks; both advance the same position. Short or broken input sets flags that stay set, whereas
 * an overlong string or a write to a borrowed buffer throws.
 */
#include "net/protocol/KeldMemoryStream.h"

#include <bit>
#include <cstring>

#include "framework/utils/Utf8.h"

StringTooLongError::StringTooLongError() : std::length_error("字符串超出范围") {}

KeldMemoryStream::KeldMemoryStream() = default;

KeldMemoryStream::KeldMemoryStream(std::span<const uint8_t> buffer)
    : data_(buffer.data()), length_(buffer.size()), growable_(false) {}

void KeldMemoryStream::Take(uint8_t* dst, size_t n) {
  const size_t have = Remaining();
  const size_t k = have < n ? have : n;
  if (k > 0) std::memcpy(dst, Data() + position_, k);
  if (k < n) {
    std::memset(dst + k, 0, n - k);
    truncated_ = true;
  }
  // Advances by the full n even when bytes were missing, so Remaining() is 0 from then on. With
  // bytes 01 02 03 left, a 4-byte read gives 0x00030201.
  position_ += n;
}

void KeldMemoryStream::Put(const uint8_t* src, size_t n) {
  if (!growable_) throw std::logic_error("KeldMemoryStream over a fixed buffer is read-only");
  // If the position was set past the end, the resize fills the gap with zeros.
  if (position_ + n > owned_.size()) owned_.resize(position_ + n);
  if (n > 0) std::memcpy(owned_.data() + position_, src, n);
  position_ += n;
  // A write behind the end overwrites in place and keeps the length.
  if (position_ > length_) length_ = position_;
}

template <class U>
void KeldMemoryStream::WriteLE(U v) {
  uint8_t b[sizeof(U)];
  // Low byte first whatever the host's byte order: 0x0102 is written as 02 01.
  for (size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  Put(b, sizeof(U));
}

float KeldMemoryStream::ReadFloat() { return std::bit_cast<float>(ReadLE<uint32_t>()); }
double KeldMemoryStream::ReadDouble() { return std::bit_cast<double>(ReadLE<uint64_t>()); }

bool KeldMemoryStream::ReadBool() {
  uint8_t b = 0;
  Take(&b, 1);
  return b == 1;
}

std::string KeldMemoryStream::ReadUTF8String() {
  std::string out;
  ReadUTF8String(out);
  return out;
}

// Reads the count again from the start, since the inline reader moves the position only on
// success.
void KeldMemoryStream::ReadUTF8StringSlow(std::string& out) {
  const uint16_t n = ReadUShort();
  if (n == 0) {
    out.clear();
    return;
  }
  if (n > Remaining()) {
    // A count past the end of the body: the body is broken, so nothing is
    // allocated or checked for it; what follows reads as zero.
    position_ += n;
    truncated_ = true;
    malformed_ = true;
    out.clear();
    return;
  }
  // Copied and checked in one pass.
  const uint8_t* text = Data() + position_;
  // Advancing before the check leaves the position behind the text whether or not it is valid.
  position_ += n;
  if (net::text::AssignText(out, text, n)) return;
  invalidText_ = true;
  // Replacement characters are longer than the bytes they replace; the text is
  // cut so that it can always be written again.
  out = ZVK::Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(text), n), kMaxStringBytes);
}

void KeldMemoryStream::WriteShort(int16_t v) { WriteLE(static_cast<uint16_t>(v)); }
void KeldMemoryStream::WriteUShort(uint16_t v) { WriteLE(v); }
void KeldMemoryStream::WriteInt(int32_t v) { WriteLE(static_cast<uint32_t>(v)); }
void KeldMemoryStream::WriteUInt(uint32_t v) { WriteLE(v); }
void KeldMemoryStream::WriteLong(int64_t v) { WriteLE(static_cast<uint64_t>(v)); }
void KeldMemoryStream::WriteULong(uint64_t v) { WriteLE(v); }
void KeldMemoryStream::WriteFloat(float v) { WriteLE(std::bit_cast<uint32_t>(v)); }
void KeldMemoryStream::WriteDouble(double v) { WriteLE(std::bit_cast<uint64_t>(v)); }

void KeldMemoryStream::WriteBool(bool v) {
  const uint8_t b = v ? 1 : 0;
  Put(&b, 1);
}

void KeldMemoryStream::WriteUTF8String(std::string_view utf8) {
  // Without this check the cast below would wrap, and 65536 bytes would get a count of 0.
  if (utf8.size() > kMaxStringBytes) throw StringTooLongError();
  WriteUShort(static_cast<uint16_t>(utf8.size()));
  Put(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

// Unlike Take, advances by what was copied and leaves truncated_ alone.
size_t KeldMemoryStream::Read(std::span<uint8_t> dst) {
  const size_t have = Remaining();
  const size_t k = have < dst.size() ? have : dst.size();
  if (k > 0) std::memcpy(dst.data(), Data() + position_, k);
  position_ += k;
  return k;
}

// Returns int so that the byte 255 stays distinct from -1.
int KeldMemoryStream::ReadByte() {
  if (Remaining() == 0) return -1;
  const uint8_t b = Data()[position_];
  ++position_;
  return b;
}

void KeldMemoryStream::Write(std::span<const uint8_t> src) { Put(src.data(), src.size()); }

std::vector<uint8_t> KeldMemoryStream::ToArray() const {
  if (growable_) return std::vector<uint8_t>(owned_.begin(), owned_.begin() + static_cast<std::ptrdiff_t>(length_));
  return std::vector<uint8_t>(data_, data_ + length_);
}

// Leaves growable_ and the error flags as they are, so a growable stream can be written again from
// position 0.
void KeldMemoryStream::Dispose() {
  owned_.clear();
  owned_.shrink_to_fit();
  data_ = nullptr;
  length_ = 0;
  position_ = 0;
}
