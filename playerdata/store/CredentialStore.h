#pragma once
// Protected storage for the one secret the client keeps: the password of the
// last account. The default store keeps it enciphered (AES-256-GCM) in a
// private file of the persistent folder, under a key kept in a second private
// file, so the settings file and logs never see it. A key file found open to
// other users is narrowed to its owner, with a warning.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual std::optional<std::string> Get() = 0;
  virtual bool Set(const std::string& secret) = 0;
  virtual void Remove() = 0;
  // False for a store that forgets when the process ends.
  virtual bool Lasting() const { return true; }
};

class FileCredentialStore : public ICredentialStore {
 public:
  explicit FileCredentialStore(std::filesystem::path folder);
  std::optional<std::string> Get() override;
  bool Set(const std::string& secret) override;
  void Remove() override;

 private:
  std::optional<std::string> Key(bool create);
  std::filesystem::path folder_;
};

class MemoryCredentialStore : public ICredentialStore {
 public:
  std::optional<std::string> Get() override { return value_; }
  bool Set(const std::string& secret) override {
    value_ = secret;
    return true;
  }
  void Remove() override { value_.reset(); }
  bool Lasting() const override { return false; }

 private:
  std::optional<std::string> value_;
};
