/*
 * Maps a column descriptor's text forms to enum values by exact, case-sensitive comparison,
 * keeping the text beside each.
 */
#include "tables/reader/TableField.h"

void TableField::SetDefine(const std::string& text) {
  strDefine = text;
  if (text == KEY) {
    define = TableDefine::Key;
  } else if (text == BeTranslate) {
    define = TableDefine::BeTranslate;
  } else {
    // Any other text, "del" included, gives Null without an error; strDefine still tells them
    // apart.
    define = TableDefine::Null;
  }
}

void TableField::SetFieldType(const std::string& text) {
  strFieldType = text;
  if (text == BYTE) {
    fieldType = TableBaseType::BYTE;
  } else if (text == SHORT) {
    fieldType = TableBaseType::SHORT;
  } else if (text == INT) {
    fieldType = TableBaseType::INT;
  } else if (text == FLOAT) {
    fieldType = TableBaseType::FLOAT;
  } else if (text == BOOL) {
    fieldType = TableBaseType::BOOL;
  } else if (text == STRING) {
    fieldType = TableBaseType::STRING;
  } else if (text == ULONG) {
    fieldType = TableBaseType::ULONG;
  } else {
    // By now strFieldType holds the rejected text, while fieldType keeps its earlier value.
    throw std::invalid_argument("SetFieldType");
  }
}
