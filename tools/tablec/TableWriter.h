#pragma once
// Writes table files in the game's binary layout: row count, column
// descriptors, then per row its key, byte count and value bytes. Integers get
// the shortest tag that holds them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/reader/TableField.h"

// The value bytes of one row, column after column.
class RowEncoder {
 public:
  void Int(int value);
  void ULong(std::uint64_t value);
  void Float(float value);
  void String(std::string_view utf8);
  void Count(int count);  // list element count
  void Raw(const void* data, std::size_t size);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }

 private:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void Le(std::uint64_t v, int width);
  std::vector<std::uint8_t> bytes_;
};

class TableWriter {
 public:
  void AddField(const TableField& field) { fields_.push_back(field); }
  void AddRow(std::uint64_t key, const std::vector<std::uint8_t>& valueBytes);
  std::size_t rowCount() const { return rows_; }
  std::vector<std::uint8_t> Finish() const;

 private:
  std::vector<TableField> fields_;
  std::vector<std::uint8_t> body_;
  std::size_t rows_ = 0;
};
