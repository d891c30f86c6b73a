/*
 * Manages the buffer's storage. ReSize and MoveBytes bring the unread bytes down to index 0, so
 * pointers taken earlier must be fetched again.
 */
#include "net/protocol/ByteArray.h"

#include <cstring>

ByteArray::ByteArray(int32_t size) {
  if (size < 0) size = 0;
  bytes.assign(static_cast<size_t>(size), 0);
  initSize = capacity = size;
}

ByteArray::ByteArray(std::vector<uint8_t> defaultBytes) : bytes(std::move(defaultBytes)) {
  initSize = capacity = writeIdx = static_cast<int32_t>(bytes.size());
}

void ByteArray::ReSize(int32_t size) {
  if (size < length() || size < initSize || size > kMaxCapacity) return;
  // Doubling from 1 turns a size of 1500 into 2048; the kMaxCapacity check above keeps n from
  // overflowing.
  int32_t n = 1;
  while (n < size) n *= 2;
  std::vector<uint8_t> fresh(static_cast<size_t>(n), 0);
  const int32_t len = length();
  if (len > 0) std::memcpy(fresh.data(), bytes.data() + readIdx, static_cast<size_t>(len));
  bytes.swap(fresh);
  capacity = n;
  readIdx = 0;
  writeIdx = len;
}

void ByteArray::MoveBytes() {
  const int32_t len = length();
  // The two ranges may overlap, which memcpy does not allow.
  if (readIdx > 0 && len > 0) std::memmove(bytes.data(), bytes.data() + readIdx, static_cast<size_t>(len));
  readIdx = 0;
  writeIdx = len;
}

void ByteArray::CheckAndMoveBytes() {
  if (length() < 8) MoveBytes();
}
