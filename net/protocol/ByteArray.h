#pragma once
// A growable byte buffer with a read index and a write index: the transport's
// receive buffer, and the wrapper of each outgoing frame while it is sent.
// The owner moves readIdx and writeIdx directly. Not thread-safe.
#include <cstdint>
#include <vector>

class ByteArray {
 public:
  static constexpr int32_t DEFAULT_SIZE = 1024;
  // ReSize never grows past this; frames are far smaller (see FrameReader).
  static constexpr int32_t kMaxCapacity = 1 << 30;

  explicit ByteArray(int32_t size = DEFAULT_SIZE);
  // Takes the bytes as its storage; all of them are unread data.
  explicit ByteArray(std::vector<uint8_t> defaultBytes);

  int32_t remain() const { return capacity - writeIdx; }
  int32_t length() const { return writeIdx - readIdx; }

  // Grows to the smallest power of two >= size, keeping the unread bytes at
  // the start. Ignored below the unread data or the initial size.
  void ReSize(int32_t size);
  // Moves the unread bytes to the start of the storage.
  void MoveBytes();
  // MoveBytes only when fewer than 8 bytes are unread.
  void CheckAndMoveBytes();

  uint8_t* ReadPtr() { return bytes.data() + readIdx; }
  const uint8_t* ReadPtr() const { return bytes.data() + readIdx; }
  uint8_t* WritePtr() { return bytes.data() + writeIdx; }

  int32_t initSize = 0;
  std::vector<uint8_t> bytes;
  int32_t readIdx = 0;
  int32_t writeIdx = 0;
  int32_t capacity = 0;
};
