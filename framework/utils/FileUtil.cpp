#include "framework/utils/FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/Utf.h"

namespace ZVK {
namespace fs = std::filesystem;
namespace {

using engine::utf8::kBom;

enum class ReadResult { Ok, Missing, Failed };

// Whole file into out; Missing only when nothing exists at the path.
ReadResult ReadFile(const std::string& path, std::string& out, std::string& error) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    error = path + ": " + ec.message();
    return ReadResult::Failed;
  }
  if (!fs::exists(status)) return ReadResult::Missing;
  if (fs::is_directory(status)) {
    error = path + ": is a folder";
    return ReadResult::Failed;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return ReadResult::Failed;
  }
  out.clear();
  char buffer[16384];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = path + ": read error";
    return ReadResult::Failed;
  }
  return ReadResult::Ok;
}

// Whole file, or null: logged as "<op> Exception ..." unless nothing is there.
std::optional<std::string> ReadLogged(const std::string& path, std::string_view op) {
  std::string bytes, error;
  switch (ReadFile(path, bytes, error)) {
    case ReadResult::Missing:
      return std::nullopt;
    case ReadResult::Failed:
      engine::Debug::LogError(std::string(op) + " Exception " + error);
      return std::nullopt;
    case ReadResult::Ok:
      break;
  }
  return bytes;
}

// Replaces the file as a whole; a failure is logged as "<op> Exception ...".
bool WriteLogged(const std::string& path, std::string_view data, std::string_view op) {
  std::string error;
  if (AtomicFile::Write(path, data, error)) return true;
  engine::Debug::LogError(std::string(op) + " Exception " + error);
  return false;
}

std::string Decode(std::string bytes, TextEncoding encoding) {
  if (const std::string_view rest = engine::utf8::StripBom(bytes); rest.size() != bytes.size()) return std::string(rest);
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return Utf::FromUtf16Bytes(std::string_view(bytes).substr(2), false);
    if (b0 == 0xFE && b1 == 0xFF) return Utf::FromUtf16Bytes(std::string_view(bytes).substr(2), true);
  }
  switch (encoding) {
    case TextEncoding::UTF16LE:
      return Utf::FromUtf16Bytes(bytes, false);
    case TextEncoding::UTF16BE:
      return Utf::FromUtf16Bytes(bytes, true);
    case TextEncoding::UTF8:
      break;
  }
  return bytes;
}

std::string Slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string StripTrailingSlashes(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::optional<std::string> FileUtil::ReadAllText(const std::string& path) {
  return ReadAllText(path, TextEncoding::UTF8);
}

std::optional<std::string> FileUtil::ReadAllText(const std::string& path, TextEncoding encoding) {
  try {
    auto bytes = ReadLogged(path, "ReadAllText");
    if (!bytes) return std::nullopt;
    return Decode(std::move(*bytes), encoding);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ReadAllText Exception ") + e.what());
    return std::nullopt;
  }
}

bool FileUtil::WriteAllText(const std::string& path, std::string_view text) {
  try {
    std::string data;
    data.reserve(kBom.size() + text.size());
    data.append(kBom).append(text);
    return WriteLogged(path, data, "WriteAllText");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("WriteAllText Exception ") + e.what());
    return false;
  }
}

bool FileUtil::WriteTxtLine(const std::string& filePath, std::string_view data) {
  std::FILE* file = nullptr;
  try {
    std::error_code ec;
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) {
      fs::create_directories(parent, ec);
      if (ec) {
        engine::Debug::LogError("WriteTxtLine Exception cannot create folder " + parent.string() + ": " + ec.message());
        return false;
      }
    }
    file = std::fopen(filePath.c_str(), "ab");
    if (file == nullptr) {
      engine::Debug::LogError("WriteTxtLine Exception " + filePath + ": " + std::strerror(errno));
      return false;
    }
    std::string line;
    if (std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == 0) line.append(kBom);
    line.append(data).append("\n");
    const bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!ok || !closed) {
      engine::Debug::LogError("WriteTxtLine Exception " + filePath + ": write error");
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    if (file != nullptr) std::fclose(file);
    engine::Debug::LogError(std::string("WriteTxtLine Exception ") + e.what());
    return false;
  }
}

std::optional<std::vector<std::uint8_t>> FileUtil::ReadAllBytes(const std::string& path) {
  try {
    auto bytes = ReadLogged(path, "ReadAllBytes");
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ReadAllBytes Exception ") + e.what());
    return std::nullopt;
  }
}

bool FileUtil::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return WriteLogged(path, data, "WriteAllBytes");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("WriteAllBytes Exception ") + e.what());
    return false;
  }
}

bool FileUtil::Recursive(const std::string& path, std::vector<std::string>& files,
                         const std::vector<std::string>* exceptFloder) {
  try {
    std::string base = Slashes(path);
    if (base.empty() || base.back() != '/') base += '/';
    std::vector<std::string> fileNames, folderNames;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      const auto status = it->symlink_status(ec);
      if (ec) break;
      const std::string name = it->path().filename().string();
      // A linked folder is not walked: a link back up the tree would never end.
      if (fs::is_directory(status))
        folderNames.push_back(name);
      else if (!fs::is_symlink(status) || !fs::is_directory(it->status(ec)))
        fileNames.push_back(name);
      ec.clear();
    }
    if (ec) {
      engine::Debug::LogError("Recursive Exception " + path + ": " + ec.message());
      return false;
    }
    std::sort(fileNames.begin(), fileNames.end());
    std::sort(folderNames.begin(), folderNames.end());
    for (const auto& name : fileNames) {
      if (fs::path(name).extension() == ".meta") continue;
      files.push_back(base + name);
    }
    for (const auto& name : folderNames) {
      if (exceptFloder && std::find(exceptFloder->begin(), exceptFloder->end(), name) != exceptFloder->end())
        continue;
      if (EndsWith(name, ".svn")) continue;
      if (!Recursive(base + name, files, nullptr)) return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Recursive Exception ") + e.what());
    return false;
  }
}

bool FileUtil::CopyDirFile(const std::string& sourceDir, const std::string& desDir, bool isEncry,
                           const std::vector<std::string>* exceptsFloder,
                           const std::vector<std::string>* exceptsSuffix) {
  try {
    if (sourceDir.empty() || desDir.empty()) {
      engine::Debug::LogError("CopyDirFile Exception source and destination folders must be given");
      return false;
    }
    std::error_code ec;
    fs::create_directories(desDir, ec);
    if (ec) {
      engine::Debug::LogError("CopyDirFile Exception cannot create " + desDir + ": " + ec.message());
      return false;
    }
    std::vector<std::string> files;
    if (!Recursive(sourceDir, files, exceptsFloder)) return false;

    // The source folder is cut from the front of each path, once: the same
    // text deeper in the path is part of the file's own name.
    std::string root = Slashes(sourceDir);
    if (root.empty() || root.back() != '/') root += '/';
    const std::string target = StripTrailingSlashes(Slashes(desDir));

    for (const auto& file : files) {
      if (EndsWith(file, ".meta")) continue;
      if (exceptsSuffix && std::any_of(exceptsSuffix->begin(), exceptsSuffix->end(), [&](const std::string& s) {
            return !s.empty() && EndsWith(file, s);
          }))
        continue;
      if (file.compare(0, root.size(), root) != 0) {
        engine::Debug::LogError("CopyDirFile Exception " + file + " is not under " + sourceDir);
        return false;
      }
      const std::string destination = target + "/" + file.substr(root.size());
      auto bytes = ReadAllBytes(file);
      if (!bytes) {
        engine::Debug::LogError("CopyDirFile Exception cannot read " + file);
        return false;
      }
      if (isEncry) *bytes = EncryptTool::Encrypt(std::move(*bytes), "");
      if (!WriteAllBytes(destination, *bytes)) return false;
    }
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("CopyDirFile Exception ") + e.what());
    return false;
  }
}

}  // namespace ZVK
