#pragma once
// The asset layer's error type (the scene-object pool raises it too).
#include <exception>
#include <stdexcept>
#include <string>

namespace ZVK {

class AssetException : public std::runtime_error {
 public:
  explicit AssetException(const std::string& message) : std::runtime_error(message) {}
  AssetException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), m_Inner(std::move(inner)) {}
  std::exception_ptr inner() const { return m_Inner; }

 private:
  std::exception_ptr m_Inner;
};

}  // namespace ZVK
