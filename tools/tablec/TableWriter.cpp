/*
 * Turns cell values and finished rows into little-endian bytes. A caller encodes one row's columns
 * with RowEncoder, passes its bytes() and the row key to TableWriter::AddRow, and calls Finish to
 * put the counts and column descriptors ahead of the collected rows. RowEncoder keeps appending
 * until Clear, so reusing one encoder for another row needs a Clear in between.
 */
#include "tools/tablec/TableWriter.h"

#include <cstring>

void RowEncoder::Le(std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The ranges are tested from narrow to wide, signed before unsigned, so 100 becomes an SByte, 200
// a Byte, 300 a Short, 40000 a UShort and -40000 an Int. Zero is the tag alone, with no payload.
void RowEncoder::Int(int value) {
  if (value == 0) {
    U8(static_cast<std::uint8_t>(AttrType::Type_Zero));
  } else if (value >= -128 && value <= 127) {
    U8(static_cast<std::uint8_t>(AttrType::Type_SByte));
    Le(static_cast<std::uint8_t>(value), 1);
  } else if (value >= 0 && value <= 255) {
    U8(static_cast<std::uint8_t>(AttrType::Type_Byte));
    Le(static_cast<std::uint8_t>(value), 1);
  } else if (value >= -32768 && value <= 32767) {
    U8(static_cast<std::uint8_t>(AttrType::Type_Short));
    Le(static_cast<std::uint16_t>(value), 2);
  } else if (value >= 0 && value <= 65535) {
    U8(static_cast<std::uint8_t>(AttrType::Type_UShort));
    Le(static_cast<std::uint16_t>(value), 2);
  } else {
    U8(static_cast<std::uint8_t>(AttrType::Type_Int));
    Le(static_cast<std::uint32_t>(value), 4);
  }
}

void RowEncoder::ULong(std::uint64_t value) {
  if (value == 0) {
    U8(static_cast<std::uint8_t>(AttrType::Type_Zero));
  } else if (value <= 0xFF) {
    U8(static_cast<std::uint8_t>(AttrType::Type_Byte));
    Le(value, 1);
  } else if (value <= 0xFFFF) {
    U8(static_cast<std::uint8_t>(AttrType::Type_UShort));
    Le(value, 2);
  } else if (value <= 0xFFFFFFFFULL) {
    U8(static_cast<std::uint8_t>(AttrType::Type_UInt));
    Le(value, 4);
  } else {
    U8(static_cast<std::uint8_t>(AttrType::Type_ULong));
    Le(value, 8);
  }
}

// Floats carry no tag and take four bytes even for 0. The memcpy takes the bit pattern without
// breaking the aliasing rules.
void RowEncoder::Float(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Le(bits, 4);
}

// The length prefix counts UTF-8 bytes, not characters.
void RowEncoder::String(std::string_view utf8) {
  Le(static_cast<std::uint32_t>(utf8.size()), 4);
  Raw(utf8.data(), utf8.size());
}

void RowEncoder::Count(int count) { Le(static_cast<std::uint32_t>(count), 4); }

void RowEncoder::Raw(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void TableWriter::AddRow(std::uint64_t key, const std::vector<std::uint8_t>& valueBytes) {
  for (int i = 0; i < 8; ++i) body_.push_back(static_cast<std::uint8_t>(key >> (8 * i)));
  // The stored size covers the value bytes only, not the 12 bytes of key and size before them.
  std::uint32_t n = static_cast<std::uint32_t>(valueBytes.size());
  for (int i = 0; i < 4; ++i) body_.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  body_.insert(body_.end(), valueBytes.begin(), valueBytes.end());
  ++rows_;
}

std::vector<std::uint8_t> TableWriter::Finish() const {
  std::vector<std::uint8_t> out;
  // Two 32-bit counts make the 8, and each descriptor is 4 bytes: two fields and one row of 5
  // value bytes give 8 + 8 + 17 = 33.
  out.reserve(8 + fields_.size() * 4 + body_.size());
  auto le32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  le32(static_cast<std::uint32_t>(rows_));
  le32(static_cast<std::uint32_t>(fields_.size()));
  for (const TableField& f : fields_) {
    out.push_back(f.isBase ? 1 : 0);
    out.push_back(f.isList ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(f.define));
    out.push_back(static_cast<std::uint8_t>(f.fieldType));
  }
  out.insert(out.end(), body_.begin(), body_.end());
  return out;
}
