/*
 * Keeps preferences as text in one process-wide map, offers them through two sets of static
 * methods, and defines an integer that holds its value XORed with a constant. Numbers go into the
 * map as text and are parsed again on reading, so a read can fail on a bad entry. The second set
 * adds booleans, vectors and a flag for saving after changes, and has a group of secure-named
 * methods that store nothing. Neither set needs an object, so what they hold is shared by all
 * callers. IntSecureFast is independent of both and carries its value in itself.
 */
#pragma once
// An in-memory key-value repository with an optional file in "./Save", and
// its wrapper. The game keeps its preferences in the engine's preference
// store; nothing in the game uses these.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/math/Vector3.h"

// A stored text that should be a number and is not.
class PrefsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrefsStandalone {
 public:
  // Hands out a mutable reference, so a caller can change entries without passing through the
  // setters.
  static std::map<std::string, std::string>& Repository();

  static std::string GetDirectoryPath();
  static std::string GetFilePath(const std::string& name);

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  // The default for an absent key or an empty text; throws PrefsFormatError
  // for a text that does not parse.
  static int GetInt(const std::string& key, int defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // "<name>.dat": the repository as pretty JSON, non-ASCII escaped, in UTF-16LE.
  static void SaveRepository(const std::string& name);
  static void DeleteRepository(const std::string& name);
  // Leaves the entries in memory as they are, whatever name is passed.
  static void LoadRepository(const std::string&) {}
  static void Log(const std::string&) {}

 private:
  static void EnsureInit();
};

class PrefsWrapper {
 public:
  static constexpr const char* SAVE_GAME_FILE_NAME = "SaveGame";

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteRepository(const std::string& name);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool GetBoolean(const std::string& key);
  static void SetBoolean(const std::string& key, bool value);
  static engine::Vector3 GetVector(const std::string& name);
  static void SetVector(const std::string& name, engine::Vector3 value);
  static int ParseInt(const std::string& text, int defaultValue);
  static float ParseFloat(const std::string& text, float defaultValue);
  static void DeleteAll();
  static void SaveRepository(const std::string& name);
  static void LoadRepository(const std::string& name);

  // The secure-named getters ignore both the key and the default: GetIntSecure("k", 5) gives 0,
  // not 5. This agrees with HasKeySecure, which reports every key as absent, and with the setters
  // below, which drop the value.
  static int GetIntSecure(const std::string&, int = 0) { return 0; }
  static float GetFloatSecure(const std::string&, float = 0.0f) { return 0.0f; }
  static std::string GetStringSecure(const std::string&, const std::string& = "") { return std::string(); }
  static bool HasKeySecure(const std::string&) { return false; }
  static void SetIntSecure(const std::string&, int) {}
  static void SetFloatSecure(const std::string&, float) {}
  static void SetStringSecure(const std::string&, const std::string&) {}
  static void DeleteKeySecure(const std::string&) {}

  static bool IsInitialized() { return m_bInitialized; }
  static bool EnableSaveEveryChange() { return m_bSaveEveryChangeEnabled; }
  // Only changes the flag; nothing is written by this call.
  static void SetEnableSaveEveryChange(bool enabled) { m_bSaveEveryChangeEnabled = enabled; }
  static void Log(const std::string&) {}

 private:
  // Raises the flag and loads nothing. Being private, it has to be reached through another member
  // of this class, and IsInitialized stays false until then.
  static void Init() { m_bInitialized = true; }
  static void SaveEveryChange();
  static inline bool m_bInitialized = false;
  static inline bool m_bSaveEveryChangeEnabled = false;
};

// An integer kept masked in memory.
class IntSecureFast {
 public:
  // Zero is held as the mask itself, so a default object reads 0. A plain number must not be put
  // into m_nValue directly, because Value() would XOR it into something else.
  IntSecureFast() : m_nValue(kMask) {}
  // The conversion also lets a plain integer stand on the left, as in 5 < a, where the friend
  // operators take it as an IntSecureFast.
  IntSecureFast(std::int32_t value) : m_nValue(value ^ kMask) {}  // NOLINT: converts like the integer

  std::int32_t Value() const { return m_nValue ^ kMask; }
  void SetValue(std::int32_t value) { m_nValue = value ^ kMask; }
  std::string ToString() const { return std::to_string(Value()); }
  // The mask is the same for every object, so equal values give equal hashes.
  std::int32_t GetHashCode() const { return m_nValue; }
  std::int32_t Stored() const { return m_nValue; }

  // The sum is taken in 64 bits, where two 32-bit values cannot overflow, and then cut back by
  // Wrap: 2147483647 + 1 becomes -2147483648.
  IntSecureFast operator+(std::int32_t b) const { return IntSecureFast(Wrap(static_cast<std::int64_t>(Value()) + b)); }
  IntSecureFast& operator++() {
    SetValue(Wrap(static_cast<std::int64_t>(Value()) + 1));
    return *this;
  }
  IntSecureFast& operator--() {
    SetValue(Wrap(static_cast<std::int64_t>(Value()) - 1));
    return *this;
  }

  // Equality can compare the stored words because XOR with one shared mask maps different values
  // to different words.
  friend bool operator==(const IntSecureFast& a, const IntSecureFast& b) { return a.m_nValue == b.m_nValue; }
  friend bool operator!=(const IntSecureFast& a, const IntSecureFast& b) { return a.m_nValue != b.m_nValue; }
  friend bool operator==(const IntSecureFast& a, std::int32_t b) { return a.Value() == b; }
  friend bool operator!=(const IntSecureFast& a, std::int32_t b) { return a.Value() != b; }
  // Ordering needs the plain values, since the mask does not preserve order: 0 is stored as
  // 0x5A3C96E1 and 1 as 0x5A3C96E0, which is smaller.
  friend bool operator<(const IntSecureFast& a, const IntSecureFast& b) { return a.Value() < b.Value(); }
  friend bool operator>(const IntSecureFast& a, const IntSecureFast& b) { return a.Value() > b.Value(); }
  friend bool operator<=(const IntSecureFast& a, const IntSecureFast& b) { return a.Value() <= b.Value(); }
  friend bool operator>=(const IntSecureFast& a, const IntSecureFast& b) { return a.Value() >= b.Value(); }
  friend bool operator<(const IntSecureFast& a, std::int32_t b) { return a.Value() < b; }
  friend bool operator>(const IntSecureFast& a, std::int32_t b) { return a.Value() > b; }
  friend bool operator<=(const IntSecureFast& a, std::int32_t b) { return a.Value() <= b; }
  friend bool operator>=(const IntSecureFast& a, std::int32_t b) { return a.Value() >= b; }

  // False for none and for another whose plain value is 0; else the stored words compared.
  bool Equals(const IntSecureFast* other) const {
    if (other == nullptr || other->Value() == 0) return false;
    return m_nValue == other->m_nValue;
  }

  static constexpr std::int32_t kMask = 0x5A3C96E1;

 private:
  // Going through the unsigned type keeps the low 32 bits, which makes a sum past either end of
  // the range wrap around.
  static std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
  std::int32_t m_nValue;
};
