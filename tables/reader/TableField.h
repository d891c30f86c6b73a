#pragma once
// Column descriptors of a table file and the value tags of its integers.
#include <cstdint>
#include <stdexcept>
#include <string>

enum class TableDefine : std::uint8_t { Null = 0, Key = 1, BeTranslate = 2 };

// NULL is a macro in C++, so the "no type" member is spelt NULL_.
enum class TableBaseType : std::uint8_t {
  NULL_ = 0,
  BYTE = 1,
  SHORT = 2,
  INT = 3,
  FLOAT = 4,
  BOOL = 5,
  STRING = 6,
  ULONG = 7,
};

// Tag byte in front of every INT and ULONG value: how many bytes follow.
enum class AttrType : std::uint8_t {
  Type_Null = 0,
  Type_Zero = 1,
  Type_SByte = 2,
  Type_Short = 3,
  Type_Int = 4,
  Type_Long = 5,
  Type_ULong = 6,
  Type_Byte = 7,
  Type_UShort = 8,
  Type_UInt = 9,
};

// The one message of every value the row reader cannot accept.
inline constexpr const char* kTableReadErrorText = "数据读取出错了";

class TableReadError : public std::runtime_error {
 public:
  TableReadError() : std::runtime_error(kTableReadErrorText) {}
};

// A read that would pass the end of the row (or a negative length).
class TableRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TableField {
 public:
  static constexpr const char* BYTE = "byte";
  static constexpr const char* SHORT = "short";
  static constexpr const char* INT = "int";
  static constexpr const char* FLOAT = "float";
  static constexpr const char* BOOL = "bool";
  static constexpr const char* STRING = "string";
  static constexpr const char* ULONG = "ulong";
  static constexpr const char* BeTranslate = "translate";
  static constexpr const char* KEY = "key";
  static constexpr const char* DEL = "del";

  std::string strDefine;
  TableDefine define = TableDefine::Null;
  std::string strFieldType;
  TableBaseType fieldType = TableBaseType::NULL_;
  bool isBase = true;
  bool isList = false;
  std::string tagName;

  // Exporter side: text forms of the descriptor.
  void SetDefine(const std::string& text);
  // Throws std::invalid_argument("SetFieldType") for an unknown type name.
  void SetFieldType(const std::string& text);
};
