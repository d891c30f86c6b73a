/*
 * Set obtains the key, draws a new IV, enciphers the secret and writes IV, ciphertext and tag as
 * one blob behind a magic text. Get cuts the blob at the same sizes and hands out the plain text
 * only after the tag has matched. Both get the key from Key, but only Set lets it make a new one.
 * Both files are written through WritePrivate, and failures come back as an empty result or false.
 */
#include "playerdata/store/CredentialStore.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/Crypto.h"
#include "framework/utils/FileUtil.h"

namespace {
// The blob is 4 bytes of magic, 12 of IV, the ciphertext and 16 of tag. Set and Get both rely on
// this order and these sizes, so changing one makes stored files unreadable.
constexpr std::string_view kMagic = "CFC1";
constexpr int kKeySize = 32;
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;
const char* kSecretFile = "credential.dat";
const char* kKeyFile = "credential.key";

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  auto bytes = ZVK::FileUtil::ReadAllBytes(path.string());
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Atomic like every save, and readable by its owner only from the first byte
// on: the temporary file is narrowed before anything is written into it.
bool WritePrivate(const std::filesystem::path& target, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::string error;
  ZVK::AtomicFile::Writer writer;
  const fs::path temp = ZVK::AtomicFile::TempPathFor(target);
  bool ok = writer.Open(target, error, temp);
  if (ok) {
    std::error_code ec;
    fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec) {
      error = "cannot restrict " + temp.string() + ": " + ec.message();
      ok = false;
    }
  }
  // The chain stops at the first failure, so Commit is reached only when opening, narrowing and
  // appending have all succeeded.
  ok = ok && writer.Append(bytes.data(), bytes.size(), error) && writer.Commit(error);
  if (!ok) engine::Debug::LogError("credential store: " + error);
  return ok;
}

// A key others can read (copied in by hand, or from a tool that kept its
// mode) is narrowed before it is used again.
void NarrowToOwner(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::perms mode = fs::status(path, ec).permissions();
  // Nothing to do when the mode cannot be read or has no group or other bits: 0600 returns here,
  // 0644 goes on to be narrowed.
  if (ec || (mode & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none) return;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  engine::Debug::LogWarning("credential store: " + path.string() + " was open to other users; " +
                            (ec ? "it cannot be narrowed to its owner: " + ec.message() : "narrowed to its owner"));
}
}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> FileCredentialStore::Key(bool create) {
  auto key = ReadFile(folder_ / kKeyFile);
  // A key of the wrong length counts as missing. With create set it is replaced, and a secret
  // enciphered under the earlier key can then no longer be read.
  if (key && key->size() == kKeySize) {
    NarrowToOwner(folder_ / kKeyFile);
    return key;
  }
  if (!create) return std::nullopt;
  std::string fresh(kKeySize, '\0');
  if (!ZVK::Crypto::RandomBytes(fresh.data(), kKeySize)) return std::nullopt;
  // The new key is handed out only once it is stored; otherwise a secret could be enciphered under
  // a key that is gone after the process ends.
  if (!WritePrivate(folder_ / kKeyFile, fresh)) return std::nullopt;
  return fresh;
}

std::optional<std::string> FileCredentialStore::Get() {
  auto blob = ReadFile(folder_ / kSecretFile);
  // No file simply means no stored secret, so this case is not logged.
  if (!blob) return std::nullopt;
  auto key = Key(false);
  // The shortest blob is 4 + 12 + 16 = 32 bytes, with an empty ciphertext. Checking this first
  // keeps body_len from going negative and the pointers below inside the blob. A 40-byte blob has
  // 8 bytes of ciphertext and its tag at offset 24.
  const std::size_t minimum = kMagic.size() + kIvSize + kTagSize;
  if (!key || blob->size() < minimum || blob->compare(0, kMagic.size(), kMagic) != 0) {
    engine::Debug::LogError("stored credential is unreadable; it is ignored");
    return std::nullopt;
  }
  const auto* iv = reinterpret_cast<const unsigned char*>(blob->data() + kMagic.size());
  const auto* body = iv + kIvSize;
  const int body_len = static_cast<int>(blob->size() - minimum);
  const auto* tag = body + body_len;

  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string plain(static_cast<std::size_t>(body_len) + 16, '\0');
  int len = 0, total = 0;
  // The order matters: the cipher is chosen first, then the IV length, and only then are key and
  // IV given, because the length decides how many IV bytes are read.
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()), iv) == 1 &&
            EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, body, body_len) == 1;
  total = len;
  // The tag must be set before the final call, which compares it. Until that succeeds the
  // deciphered bytes are unverified, so a wrong key or a changed byte ends in the error below and
  // nothing is returned.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<unsigned char*>(tag)) == 1 &&
       EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
  if (!ok) {
    engine::Debug::LogError("stored credential failed its check; it is ignored");
    return std::nullopt;
  }
  total += len;
  plain.resize(static_cast<std::size_t>(total));
  return plain;
}

// A failure before the last line leaves the stored credential file untouched, though a new key
// file may already exist.
bool FileCredentialStore::Set(const std::string& secret) {
  auto key = Key(true);
  if (!key) {
    engine::Debug::LogError("cannot create the credential key");
    return false;
  }
  // The key stays the same between calls, so each call needs its own IV: GCM loses its protection
  // when an IV repeats under one key.
  unsigned char iv[kIvSize];
  if (!ZVK::Crypto::RandomBytes(iv, kIvSize)) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string body(secret.size() + 16, '\0');
  unsigned char tag[kTagSize];
  int len = 0, total = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->data()), iv) == 1 &&
            EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(body.data()), &len,
                              reinterpret_cast<const unsigned char*>(secret.data()), static_cast<int>(secret.size())) == 1;
  total = len;
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(body.data()) + total, &len) == 1;
  total += len;
  // The tag covers the whole ciphertext and exists only after the final call.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  if (!ok) {
    engine::Debug::LogError("cannot encipher the credential");
    return false;
  }
  body.resize(static_cast<std::size_t>(total));
  std::string blob(kMagic);
  blob.append(reinterpret_cast<const char*>(iv), kIvSize);
  blob += body;
  blob.append(reinterpret_cast<const char*>(tag), kTagSize);
  return WritePrivate(folder_ / kSecretFile, blob);
}

// Only the secret goes; the key file stays and the next Set uses it again. A missing file is no
// error.
void FileCredentialStore::Remove() {
  std::error_code ec;
  std::filesystem::remove(folder_ / kSecretFile, ec);
}
