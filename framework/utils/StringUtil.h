#pragma once
// Small text helpers of the framework and the null-safe invokers of the asset
// layer's load callbacks.
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ZVK {

class StringUtil {
 public:
  // UTF-8 text of the bytes; a byte-order mark is skipped only when more than
  // the three mark bytes are present.
  static std::string GetStringWithoutBOM(std::span<const std::uint8_t> bytes);
  // Before the last sep; the whole name when sep is absent or only at index 0.
  static std::string GetPrefix(std::string_view filename, std::string_view sep);
  // From the last sep on (sep included); the whole name when sep is absent or
  // only at index 0.
  static std::string GetSuffix(std::string_view filename, std::string_view sep);
  // The number after the first underscore when one follows the first
  // character ("icon_25" gives 25), else the whole name as a number. A name
  // whose id part is not a number logs an error and gives 0.
  static int GetFileID(std::string_view name);
};

class Utils {
 public:
  // The asset layer's resource folder in front of every asset path.
  static constexpr std::string_view kResFolder = "Assets/Res/";

  // Calls callBack(obj, isOld) when the callback is set.
  template <class Callback, class T>
  static void OnCallBack(const Callback& callBack, T&& obj, bool isOld) {
    if (callBack) callBack(std::forward<T>(obj), isOld);
  }
  // The same with isOld asked of func at this moment (false without func).
  template <class Callback, class T>
  static void OnCallBack(const Callback& callBack, T&& obj, const std::function<bool()>& func) {
    if (callBack) callBack(std::forward<T>(obj), func ? func() : false);
  }

  // "Assets/Res/" + resourcesPath + suffix.
  static std::string ToAssetPath(std::string_view resourcesPath, std::string_view suffix);

  template <class Collection>
  static bool IsCollectionNullOrEmpty(const Collection* collection) {
    return collection == nullptr || std::size(*collection) < 1;
  }
  template <class Collection>
  static bool IsCollectionNullOrEmpty(const Collection& collection) {
    return std::size(collection) < 1;
  }
};

// Null-or-empty tests on collections (pointer forms treat null as empty).
struct CollectionExtentions {
  template <class C>
  static bool IsNullOrEmpty(const C* i) { return i == nullptr || std::size(*i) == 0; }
  template <class C>
  static bool IsNullOrEmpty(const C& i) { return std::size(i) == 0; }
};

}  // namespace ZVK

struct CollectionsExtendtions {
  template <class C>
  static bool IsNullOrEmpty(const C* i) { return i == nullptr || std::size(*i) == 0; }
  template <class C>
  static bool IsNullOrEmpty(const C& i) { return std::size(i) == 0; }
  template <class C>
  static bool IsNotNullNorEmpty(const C* i) { return i != nullptr && std::size(*i) > 0; }
  template <class C>
  static bool IsNotNullNorEmpty(const C& i) { return std::size(i) > 0; }
  template <class C>
  static bool IsArrayNullOrEmpty(const C* array) { return array == nullptr || std::size(*array) < 1; }
  template <class C>
  static bool IsArrayNullOrEmpty(const C& array) { return std::size(array) < 1; }
};
