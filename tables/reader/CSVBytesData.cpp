/*
 * Turns the raw bytes of a table row into typed values, and manages what a row needs beyond its
 * pointer, size and cursor. A read by column index first walks the row once to find where each
 * column starts, keeps those offsets, then moves the cursor and hands over to the same sequential
 * reads the record classes use. Both styles therefore share one cursor, and an indexed read leaves
 * it just past the column. Rows of a parsed table only borrow its bytes; copies and rows built
 * from their own vectors also hold an owner.
 */
#include "tables/reader/CSVBytesData.h"

#include <cstring>

#include "tables/reader/CSVHelper.h"
#include "framework/utils/Utf8.h"

namespace {

// Being a function static, the list outlives every row, so fieldList() can return a reference even
// when the row has no table.
const std::vector<TableField>& NoFields() {
  static const std::vector<TableField> empty;
  return empty;
}

const std::string& NoName() {
  static const std::string empty;
  return empty;
}

}  // namespace

std::string DecodeTableText(const std::uint8_t* data, std::size_t size) {
  std::string out;
  StoreTableText(data, size, out);
  return out;
}

// The exact path, for texts IsPlainTableText does not pass.
void DecodeTableTextTo(const std::uint8_t* data, std::size_t size, std::string& out) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The text is built apart and moved into out at the end, so an exception on the way leaves out
  // unchanged.
  std::string fixed;
  fixed.reserve(size + 2);
  for (std::size_t i = 0; i < size;) {
    // The two characters backslash and n become one line break. The i + 1 < size test comes before
    // the look at the next byte, so a backslash that ends the text is kept as it is.
    if (data[i] == '\\' && i + 1 < size && data[i + 1] == 'n') {
      fixed.push_back('\n');
      i += 2;
      continue;
    }
    const ZVK::Utf8::Sequence seq = ZVK::Utf8::Next(text, i);
    if (seq.valid)
      fixed.append(text.substr(i, seq.length));
    else
      fixed.append(ZVK::Utf8::kReplacementBytes);
    i += seq.length;
  }
  out = std::move(fixed);
}

// link_ starts as the plain table pointer, never as the other row's Extra: each row deletes its
// own Extra, and a shared one would be deleted twice.
CSVBytesData::CSVBytesData(const CSVBytesData& other)
    : cursor(other.cursor),
      size_(other.size_),
      data_(other.data_),
      link_(reinterpret_cast<std::uintptr_t>(other.shared())) {
  const Extra* from = other.extra_();
  const TableShared* shared = other.shared();
  // A copy keeps what it points into alive on its own.
  std::shared_ptr<const TableShared> keep =
      from && from->keep ? from->keep : (shared ? shared->shared_from_this() : nullptr);
  // With no table to keep and no offsets to carry over, as when copying a default row, the copy
  // needs no Extra and allocates nothing.
  if (!keep && !(from && from->indexed)) return;
  Extra& extra = MakeExtra();
  extra.keep = std::move(keep);
  if (from && from->indexed) {
    extra.cursorIndex = from->cursorIndex;
    extra.indexed = true;
  }
}

// Switches link_ from the plain table pointer to a tagged Extra pointer. The table pointer must be
// saved in the Extra before link_ is overwritten, since shared() reads it from there afterwards.
// The low bit is free for the tag because an Extra is aligned for the pointers it holds.
CSVBytesData::Extra& CSVBytesData::MakeExtra() {
  if (Extra* extra = extra_()) return *extra;
  auto* extra = new Extra;
  extra->shared = reinterpret_cast<const TableShared*>(link_);
  link_ = reinterpret_cast<std::uintptr_t>(extra) | 1;
  return *extra;
}

std::shared_ptr<const TableShared> CSVBytesData::Owner() const {
  const Extra* extra = extra_();
  if (extra && extra->keep) return extra->keep;
  const TableShared* owner = shared();
  return owner ? owner->shared_from_this() : nullptr;
}

CSVBytesData& CSVBytesData::operator=(const CSVBytesData& other) {
  if (this != &other) {
    // Copying first means that a failed allocation throws before this row has changed; the move
    // that follows cannot throw.
    CSVBytesData copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void CSVBytesData::Init(const std::uint8_t* data, std::int32_t size, const TableShared* shared) {
  // The old Extra goes first, because overwriting link_ would leak it and its column offsets
  // describe the previous bytes. The new link is a borrowed one: the table must outlive the row
  // unless an owner is added, as the overload below does.
  DropExtra();
  data_ = data;
  size_ = size < 0 ? 0 : size;
  link_ = reinterpret_cast<std::uintptr_t>(shared);
  cursor = 0;
}

void CSVBytesData::Init(std::vector<std::uint8_t> allFieldData, std::vector<TableField> fieldList,
                        std::string tableName) {
  auto shared = std::make_shared<TableShared>();
  shared->bytes = std::move(allFieldData);
  shared->fieldList = std::move(fieldList);
  shared->tableName = std::move(tableName);
  // The order matters: the pointers are taken while the local owner is still set, and the owner is
  // stored only after Init, which drops any Extra. Moving the shared_ptr does not move the bytes,
  // so data_ stays valid.
  Init(shared->bytes.data(), static_cast<std::int32_t>(shared->bytes.size()), shared.get());
  MakeExtra().keep = std::move(shared);
}

void CSVBytesData::ThrowRange(int n) const {
  throw TableRangeError("读取越界: 位置 " + std::to_string(cursor) + " 需要 " + std::to_string(n) + " 字节, 行长 " +
                        std::to_string(size_));
}

void CSVBytesData::ThrowReadError() { throw TableReadError(); }

// Handles values with fewer than five bytes left, where each part needs its own range check. With
// two bytes left an SByte value still fits, while an Int tag is consumed and its four-byte read
// then throws TableRangeError.
int CSVBytesData::ReadIntValueNearEnd() {
  switch (ReadAttrType()) {
    case AttrType::Type_Zero: return 0;
    case AttrType::Type_SByte: return ReadToSByte();
    case AttrType::Type_Short: return ReadToInt16();
    case AttrType::Type_Int: return ReadToInt32();
    case AttrType::Type_Byte: return ReadToByte();
    case AttrType::Type_UShort: return ReadToUInt16();
    default: throw TableReadError();
  }
}

// Only zero and the unsigned tags are accepted; a signed tag such as SByte throws. A UShort tag
// followed by bytes 44 and 1 takes three bytes and gives 44 + 256 = 300.
std::uint64_t CSVBytesData::ReadULongValue() {
  switch (ReadAttrType()) {
    case AttrType::Type_Zero:
      return 0;
    case AttrType::Type_ULong:
      return ReadToUInt64();
    case AttrType::Type_Byte:
      return ReadToByte();
    case AttrType::Type_UShort:
      return ReadToUInt16();
    case AttrType::Type_UInt:
      return ReadToUInt32();
    default:
      throw TableReadError();
  }
}

void CSVBytesData::ThrowNegativeLength(std::int32_t len) {
  throw TableRangeError("字符串长度为负: " + std::to_string(len));
}

int CSVBytesData::ReadListLength() {
  std::int32_t n = ReadToInt32();
  if (n < 0) throw TableRangeError("列表长度为负: " + std::to_string(n));
  return n;
}

int CSVBytesData::ReadListCount(int minElementBytes) {
  int n = ReadListLength();
  // Dividing the bytes left avoids the overflow that multiplying a huge count could cause. With 10
  // bytes left and 4 per element, 10 / 4 allows 2, so a count of 3 is refused.
  if (minElementBytes > 0 && n > Remaining() / minElementBytes) {
    throw TableRangeError("列表长度 " + std::to_string(n) + " 超出行内剩余字节 " + std::to_string(Remaining()));
  }
  return n;
}

const std::vector<TableField>& CSVBytesData::fieldList() const {
  const TableShared* owner = shared();
  return owner ? owner->fieldList : NoFields();
}

const std::string& CSVBytesData::tableName() const {
  const TableShared* owner = shared();
  return owner ? owner->tableName : NoName();
}

void CSVBytesData::SetCursorIndex() {
  if (cursorIndex()) return;
  Extra& extra = MakeExtra();
  extra.cursorIndex.clear();
  // The flag is set before the walk. If the walk throws, later calls return early and work with
  // the offsets found so far, and SeekColumn refuses a column beyond them.
  extra.indexed = true;
  std::vector<int>& offsets = extra.cursorIndex;

  // Peeks that never move the cursor and never pass the end of the row.
  auto u8At = [this](std::int64_t off) -> std::uint8_t {
    if (off < 0 || off + 1 > size_) throw TableRangeError("列偏移越界");
    return data_[off];
  };
  auto i32At = [this](std::int64_t off) -> std::int32_t {
    if (off < 0 || off + 4 > size_) throw TableRangeError("列偏移越界");
    return static_cast<std::int32_t>(Le32(data_ + off));
  };
  // Gives the full width of a tagged value, tag included, and must agree with what ReadIntValue
  // consumes, or all later columns would be misplaced.
  auto intSize = [&](std::int64_t off) -> std::int64_t {
    switch (static_cast<AttrType>(u8At(off))) {
      case AttrType::Type_Zero: return 1;
      case AttrType::Type_SByte:
      case AttrType::Type_Byte: return 2;
      case AttrType::Type_Short:
      case AttrType::Type_UShort: return 3;
      case AttrType::Type_Int: return 5;
      default: throw TableReadError();
    }
  };
  auto ulongSize = [&](std::int64_t off) -> std::int64_t {
    switch (static_cast<AttrType>(u8At(off))) {
      case AttrType::Type_Zero: return 1;
      case AttrType::Type_Byte: return 2;
      case AttrType::Type_UShort: return 3;
      case AttrType::Type_UInt: return 5;
      case AttrType::Type_ULong: return 9;
      default: throw TableReadError();
    }
  };
  auto stringSize = [&](std::int64_t off) -> std::int64_t {
    std::int32_t len = i32At(off);
    if (len < 0) throw TableRangeError("字符串长度为负");
    return 4 + static_cast<std::int64_t>(len);
  };

  // Kept in 64 bits because a corrupt count can push the sum past the int range: four bytes times
  // 2000000000 elements is 8000000000. The check at the top of the loop refuses such an offset
  // before it is narrowed to int.
  std::int64_t offset = 0;
  for (const TableField& field : fieldList()) {
    if (offset > size_) throw TableRangeError("列偏移越界");
    offsets.push_back(static_cast<int>(offset));
    TableBaseType type = field.fieldType;
    if (!field.isList) {
      switch (type) {
        case TableBaseType::BYTE:
        case TableBaseType::BOOL: offset += 1; break;
        case TableBaseType::SHORT: offset += 2; break;
        case TableBaseType::FLOAT: offset += 4; break;
        case TableBaseType::STRING: offset += stringSize(offset); break;
        case TableBaseType::INT: offset += intSize(offset); break;
        case TableBaseType::ULONG: offset += ulongSize(offset); break;
        default: break;
      }
      continue;
    }
    // A list is a four-byte count followed by its elements. Three SHORT values starting at offset
    // 10 put the next column at 10 + 4 + 6 = 20.
    std::int32_t count = i32At(offset);
    if (count < 0) throw TableRangeError("列表长度为负");
    offset += 4;
    switch (type) {
      case TableBaseType::BYTE:
      case TableBaseType::BOOL: offset += count; break;
      case TableBaseType::SHORT: offset += 2LL * count; break;
      case TableBaseType::FLOAT: offset += 4LL * count; break;
      case TableBaseType::STRING:
        // Strings vary in width, so each one is measured. An inflated count ends in an exception
        // as soon as a length would lie past the row.
        for (std::int32_t i = 0; i < count; ++i) offset += stringSize(offset);
        break;
      case TableBaseType::INT:
        for (std::int32_t i = 0; i < count; ++i) offset += intSize(offset);
        break;
      case TableBaseType::ULONG:
        for (std::int32_t i = 0; i < count; ++i) offset += ulongSize(offset);
        break;
      default: break;
    }
  }
}

void CSVBytesData::SeekColumn(int index) {
  SetCursorIndex();
  const std::vector<int>& offsets = *cursorIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= offsets.size()) {
    throw TableRangeError("列序号越界: " + std::to_string(index));
  }
  cursor = offsets[index];
}

bool CSVBytesData::ReadBool(int index) {
  SeekColumn(index);
  return ReadToBoolean();
}

std::uint8_t CSVBytesData::ReadByte(int index) {
  SeekColumn(index);
  return ReadToByte();
}

std::int16_t CSVBytesData::ReadShort(int index) {
  SeekColumn(index);
  return ReadToInt16();
}

int CSVBytesData::ReadInt(int index) {
  SeekColumn(index);
  return ReadIntValue();
}

std::uint64_t CSVBytesData::ReadULong(int index) {
  SeekColumn(index);
  return ReadULongValue();
}

float CSVBytesData::ReadFloat(int index) {
  SeekColumn(index);
  return ReadToSingle();
}

std::string CSVBytesData::ReadString(int index) {
  SeekColumn(index);
  std::string text = ReadString();
  const auto& fields = fieldList();
  // The filter applies only to this indexed read; the sequential ReadString gives the text
  // unfiltered. textFilter is tested because calling an empty std::function throws.
  if (static_cast<std::size_t>(index) < fields.size() && fields[index].define == TableDefine::BeTranslate &&
      CSVHelper::textFilter) {
    return CSVHelper::textFilter(text, tableName());
  }
  return text;
}

template <class T, class Read>
static std::vector<T> ReadList(CSVBytesData& row, int minBytes, Read read) {
  // The count is checked against the bytes left before memory is reserved for it. minBytes is the
  // smallest encoding of an element: 1 for a tagged number, whose zero is the tag alone, and 4 for
  // a string, whose empty form is just its length.
  int n = row.ReadListCount(minBytes);
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(read());
  return out;
}

std::vector<bool> CSVBytesData::ReadListBool(int index) {
  SeekColumn(index);
  return ReadList<bool>(*this, 1, [this] { return ReadToBoolean(); });
}

std::vector<std::uint8_t> CSVBytesData::ReadListByte(int index) {
  SeekColumn(index);
  return ReadList<std::uint8_t>(*this, 1, [this] { return ReadToByte(); });
}

std::vector<std::int16_t> CSVBytesData::ReadListShort(int index) {
  SeekColumn(index);
  return ReadList<std::int16_t>(*this, 2, [this] { return ReadToInt16(); });
}

std::vector<int> CSVBytesData::ReadListInt(int index) {
  SeekColumn(index);
  return ReadList<int>(*this, 1, [this] { return ReadIntValue(); });
}

std::vector<std::uint64_t> CSVBytesData::ReadListULong(int index) {
  SeekColumn(index);
  return ReadList<std::uint64_t>(*this, 1, [this] { return ReadULongValue(); });
}

std::vector<std::string> CSVBytesData::ReadListStr(int index) {
  SeekColumn(index);
  return ReadList<std::string>(*this, 4, [this] { return ReadString(); });
}

std::vector<float> CSVBytesData::ReadListFloat(int index) {
  SeekColumn(index);
  return ReadList<float>(*this, 4, [this] { return ReadToSingle(); });
}

// Leaves the cursor on the list's count, so the caller reads the count first and then the elements
// in order.
void CSVBytesData::SetListCursorIndex(int index) { SeekColumn(index); }

// A big table holds one row per line of its file; keep them small.
static_assert(sizeof(CSVBytesData) <= 24);
