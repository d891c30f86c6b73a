#pragma once
// The pattern every message record follows (the IProto members):
//   len    the frame length carried with the record (0 in a decoded record)
//   type   2 for records the client sends, 0 for records the server sends
//   sid    always 0
//   msgId  the record's id in ProtoCodeDef
// and the body codec: ToArray() writes the body (no header), GetProto(bytes)
// reads one. Both walk the record's single Fields list.
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/protocol/KeldMemoryStream.h"
#include "net/protocol/Wire.h"

namespace net {

constexpr int32_t kClientType = 2;
constexpr int32_t kServerType = 0;
constexpr int32_t kHeaderSize = 18;
// Largest frame either side accepts or builds, header included.
constexpr int32_t kMaxFrameLength = 1 << 20;

}  // namespace net

template <class Derived, uint16_t Id, int32_t Type>
struct Proto : net::WireTag {
  static constexpr uint16_t msgId = Id;
  static constexpr int32_t type = Type;
  static constexpr int64_t sid = 0;

  int32_t len = 0;
  // Where the decoded texts live (see TextMemory); a record filled in by hand
  // owns its texts and leaves it empty.
  net::TextMemory textMemory;

  // Header fields and the texts' memory are not part of a record's value.
  bool operator==(const Proto&) const { return true; }

  // Body bytes. Throws StringTooLongError for a string over 65535 bytes.
  std::vector<uint8_t> ToArray() const {
    KeldMemoryStream s;
    net::WireWriter w(s);
    Derived::Fields(static_cast<const Derived&>(*this), w);
    return s.ToArray();
  }

  static Derived GetProto(std::span<const uint8_t> buffer, net::DecodeStatus* status = nullptr) {
    Derived rec{};
    GetProto(buffer, rec, status);
    return rec;
  }

  // Decodes into an existing record (every field is overwritten), reusing
  // the storage of its lists and its texts' memory: a hot path that decodes
  // one kind of message again and again allocates nothing once warmed up.
  // The texts read before are overwritten: whatever must outlive the next
  // decode into this record is copied out first. Texts, and lists holding
  // them, live in the record's memory: a member moved out of a record
  // (`auto rows = R::GetProto(b).rows;` moves it out of the temporary)
  // points there still, so name the record, or copy the member.
  static void GetProto(std::span<const uint8_t> buffer, Derived& rec, net::DecodeStatus* status = nullptr) {
    rec.len = 0;
    const uint8_t* end = nullptr;
    if (net::WireFastReader::Read(rec, buffer, rec.textMemory, &end)) [[likely]] {
      if (status) *status = net::DecodeStatus{.trailing = end != buffer.data() + buffer.size()};
      return;
    }
    net::WireReader r(buffer, rec.textMemory);
    Derived::Fields(rec, r);
    if (status) *status = r.Status();
  }

  // Body size from the field widths; nullopt when the body cannot be encoded
  // (a string over 65535 bytes, a list too long for its count field).
  std::optional<size_t> BodySize() const {
    net::WireSizer z;
    Derived::Fields(static_cast<const Derived&>(*this), z);
    if (!z.ok()) return std::nullopt;
    return z.size;
  }
};

// The IProto members, as a concept.
template <class R>
concept IProto = requires(const R& r, std::span<const uint8_t> b) {
  { r.len } -> std::convertible_to<int32_t>;
  { R::type } -> std::convertible_to<int32_t>;
  { R::sid } -> std::convertible_to<int64_t>;
  { R::msgId } -> std::convertible_to<uint16_t>;
  { r.ToArray() } -> std::same_as<std::vector<uint8_t>>;
  { R::GetProto(b) } -> std::same_as<R>;
};

namespace net {

// Writes the 18-byte header: len, type, sid, msgId.
void WriteHeader(KeldMemoryStream& s, int32_t len, int32_t type, int64_t sid, uint16_t msgId);

// Logs why a frame was not built.
void LogFrameRefused(uint16_t msgId, const char* why);

// A whole frame for the record: the length is computed from the field widths
// first, then the header and body are written. A string over 65535 bytes, a
// list too long for its count or a frame over kMaxFrameLength is refused
// before anything is written (logged; nullopt).
template <IProto R>
std::optional<std::vector<uint8_t>> BuildFrame(const R& rec) {
  const std::optional<size_t> body = rec.BodySize();
  if (!body) {
    LogFrameRefused(R::msgId, "字符串超出范围 (a string over 65535 bytes or a list too long for its count)");
    return std::nullopt;
  }
  if (*body > static_cast<size_t>(kMaxFrameLength - kHeaderSize)) {
    LogFrameRefused(R::msgId, "frame over the protocol maximum");
    return std::nullopt;
  }
  const int32_t len = kHeaderSize + static_cast<int32_t>(*body);
  KeldMemoryStream s;
  WriteHeader(s, len, R::type, R::sid, R::msgId);
  WireWriter w(s);
  R::Fields(rec, w);
  if (s.Length() != static_cast<size_t>(len)) {
    LogFrameRefused(R::msgId, "frame length does not match its fields");
    return std::nullopt;
  }
  return s.ToArray();
}

// A frame with an empty body for an id that has no record (the kick notice).
std::vector<uint8_t> BuildEmptyFrame(uint16_t msgId, int32_t type);

}  // namespace net
