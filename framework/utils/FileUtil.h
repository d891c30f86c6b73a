#pragma once
// Whole-file reads and writes that never throw: a failure is one error line in
// the engine log and a null/false result. Text is UTF-8; written text files
// start with the byte-order mark EF BB BF, and every text read drops a leading
// mark. Writes that replace a file go to a temporary file first and are
// renamed over the target when complete, so a failed write never leaves a
// half-written file under the real name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZVK {

enum class TextEncoding { UTF8, UTF16LE, UTF16BE };

class FileUtil {
 public:
  // Null when the file does not exist (silently) or cannot be read (logged).
  // A leading UTF-8 or UTF-16 byte-order mark is dropped and decides the
  // encoding; otherwise the given encoding is used. The result is UTF-8.
  static std::optional<std::string> ReadAllText(const std::string& path);
  static std::optional<std::string> ReadAllText(const std::string& path, TextEncoding encoding);

  // Creates the folder when missing, writes the mark and the text, replacing
  // any earlier content.
  static bool WriteAllText(const std::string& path, std::string_view text);

  // Appends data and a line feed, creating folder and file when missing; the
  // mark is written only into an empty file.
  static bool WriteTxtLine(const std::string& filePath, std::string_view data);

  // Copies the tree under sourceDir into desDir file by file, enciphering each
  // file through EncryptTool when isEncry. Skips ".meta" files, files ending in
  // one of exceptsSuffix, and folders directly under sourceDir named in
  // exceptsFloder. False (logged) when a file cannot be copied; files already
  // written stay.
  static bool CopyDirFile(const std::string& sourceDir, const std::string& desDir, bool isEncry,
                          const std::vector<std::string>* exceptsFloder = nullptr,
                          const std::vector<std::string>* exceptsSuffix = nullptr);

  // Appends the file paths of the tree under path (with "/" separators, files
  // of a folder before its sub-folders, each level in name order). ".meta"
  // files and ".svn" folders are left out; exceptFloder names folders directly
  // under path to leave out. False (logged) when a folder cannot be listed.
  static bool Recursive(const std::string& path, std::vector<std::string>& files,
                        const std::vector<std::string>* exceptFloder = nullptr);

  // Whole-file bytes; null when missing (silently) or unreadable (logged).
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
  // Replaces the file atomically, creating its folder when missing.
  static bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

}  // namespace ZVK
