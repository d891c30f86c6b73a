#include <gtest/gtest.h>

#include "engine/device/Log.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/FileUtil.h"
#include "tests/utils/TempDir.h"

using ZVK::FileUtil;
using ZVK::TextEncoding;
using utils_test::ReadBytes;
using utils_test::TempDir;
using utils_test::Tree;
using utils_test::WriteBytes;

namespace fs = std::filesystem;

TEST(FileUtil, ReadMissingGivesNullQuietly) {
  TempDir dir;
  engine::LogCapture log;
  EXPECT_FALSE(FileUtil::ReadAllText(dir.str("nothing.txt")).has_value());
  EXPECT_FALSE(FileUtil::ReadAllBytes(dir.str("nothing.bin")).has_value());
  EXPECT_TRUE(log.Records().empty());
}

TEST(FileUtil, ReadOfAFolderIsLoggedNotThrown) {
  TempDir dir;
  engine::LogCapture log;
  EXPECT_FALSE(FileUtil::ReadAllText(dir.str()).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ReadAllText Exception"));
}

struct BomCase {
  const char* name;
  std::string bytes;
  TextEncoding encoding;
  std::string text;
};

TEST(FileUtil, ReadDropsALeadingByteOrderMark) {
  const BomCase cases[] = {
      {"utf8 mark", "\xEF\xBB\xBF" "城市", TextEncoding::UTF8, "城市"},
      {"no mark", "城市", TextEncoding::UTF8, "城市"},
      {"only the mark", "\xEF\xBB\xBF", TextEncoding::UTF8, ""},
      {"mark inside stays", "a\xEF\xBB\xBF", TextEncoding::UTF8, "a\xEF\xBB\xBF"},
      {"two marks drop one", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", TextEncoding::UTF8, "\xEF\xBB\xBF" "a"},
      {"utf16le mark", std::string("\xFF\xFE\x2D\x4E" "a\0", 6), TextEncoding::UTF8, "中a"},
      {"utf16be mark", std::string("\xFE\xFF\x4E\x2D\0a", 6), TextEncoding::UTF8, "中a"},
      {"utf16le asked", std::string("\x2D\x4E" "a\0", 4), TextEncoding::UTF16LE, "中a"},
      {"utf8 mark wins over asked", "\xEF\xBB\xBF" "ab", TextEncoding::UTF16LE, "ab"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto path = dir.path() / "case.txt";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(FileUtil::ReadAllText(path.string(), c.encoding), c.text) << c.name;
  }
}

TEST(FileUtil, WriteAllTextCreatesFolderAndStartsWithTheMark) {
  TempDir dir;
  const std::string path = dir.str("new/deeper/settings.json");
  ASSERT_TRUE(FileUtil::WriteAllText(path, "{\"名字\":1}"));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF{\"名字\":1}");
  EXPECT_EQ(FileUtil::ReadAllText(path), "{\"名字\":1}");

  // Replacing: the old content is gone and no temporary file stays beside it.
  ASSERT_TRUE(FileUtil::WriteAllText(path, "x"));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFx");
  EXPECT_EQ(Tree(dir.path() / "new/deeper"), (std::set<std::string>{"settings.json"}));

  ASSERT_TRUE(FileUtil::WriteAllText(path, ""));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF");
}

TEST(FileUtil, FailedWriteIsLoggedAndLeavesNothing) {
  TempDir dir;
  fs::create_directories(dir.path() / "taken");
  WriteBytes(dir.path() / "taken/keep.txt", "kept");
  engine::LogCapture log;
  // The target is a folder: the rename fails, the folder and its file stay.
  EXPECT_FALSE(FileUtil::WriteAllText(dir.str("taken"), "text"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WriteAllText Exception"));
  EXPECT_EQ(Tree(dir.path()), (std::set<std::string>{"taken/", "taken/keep.txt"}));

  // A file stands where a folder is needed.
  WriteBytes(dir.path() / "plain", "p");
  EXPECT_FALSE(FileUtil::WriteAllText(dir.str("plain/child.txt"), "text"));
  EXPECT_FALSE(FileUtil::WriteTxtLine(dir.str("plain/child.txt"), "text"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WriteTxtLine Exception"));
  EXPECT_EQ(ReadBytes(dir.path() / "plain"), "p");
}

TEST(FileUtil, WriteTxtLineWritesTheMarkOnlyIntoAnEmptyFile) {
  TempDir dir;
  const std::string path = dir.str("logs/run.txt");
  ASSERT_TRUE(FileUtil::WriteTxtLine(path, "第一行"));
  ASSERT_TRUE(FileUtil::WriteTxtLine(path, "second"));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF第一行\nsecond\n");
  EXPECT_EQ(FileUtil::ReadAllText(path), "第一行\nsecond\n");

  // An existing file without a mark is appended to as it is.
  WriteBytes(dir.path() / "plain.txt", "a\n");
  ASSERT_TRUE(FileUtil::WriteTxtLine(dir.str("plain.txt"), "b"));
  EXPECT_EQ(ReadBytes(dir.path() / "plain.txt"), "a\nb\n");
}

TEST(FileUtil, RecursiveListsFilesBeforeFoldersAndExcludesOnlyAtTheTop) {
  TempDir dir;
  const fs::path src = dir.path() / "src";
  for (const char* rel : {"b.txt", "a.txt", "a.txt.meta", "x.meta", "sub/c.txt", "skip/d.txt", "deep/skip/e.txt",
                          "tool.svn/f.txt"})
    WriteBytes(src / rel, rel);
  std::vector<std::string> files;
  const std::vector<std::string> except = {"skip"};
  ASSERT_TRUE(FileUtil::Recursive(src.string(), files, &except));
  const std::string s = src.generic_string() + "/";
  EXPECT_EQ(files, (std::vector<std::string>{s + "a.txt", s + "b.txt", s + "deep/skip/e.txt", s + "sub/c.txt"}));

  engine::LogCapture log;
  std::vector<std::string> none;
  EXPECT_FALSE(FileUtil::Recursive(dir.str("missing"), none));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Recursive"));
}

TEST(FileUtil, CopyDirFileCopiesTheTreeWithItsExclusions) {
  TempDir dir;
  const fs::path src = dir.path() / "src";
  WriteBytes(src / "a.txt", "A");
  WriteBytes(src / "a.txt.meta", "meta");
  WriteBytes(src / "build.log", "log");
  WriteBytes(src / "sub/b.txt", "B");
  WriteBytes(src / "skip/c.txt", "C");
  WriteBytes(src / "deep/skip/d.txt", "D");
  // The source folder's own path again deeper down: only the front is cut.
  const fs::path echo = src / src.relative_path() / "e.txt";
  WriteBytes(echo, "E");

  const std::vector<std::string> folders = {"skip"};
  const std::vector<std::string> suffixes = {".log"};
  ASSERT_TRUE(FileUtil::CopyDirFile(src.string(), dir.str("out"), false, &folders, &suffixes));
  const fs::path out = dir.path() / "out";
  EXPECT_EQ(ReadBytes(out / "a.txt"), "A");
  EXPECT_EQ(ReadBytes(out / "sub/b.txt"), "B");
  EXPECT_EQ(ReadBytes(out / "deep/skip/d.txt"), "D");
  EXPECT_EQ(ReadBytes(out / src.relative_path() / "e.txt"), "E");
  EXPECT_FALSE(fs::exists(out / "skip"));
  EXPECT_FALSE(fs::exists(out / "a.txt.meta"));
  EXPECT_FALSE(fs::exists(out / "build.log"));
  EXPECT_FALSE(fs::exists(out / "e.txt"));
}

TEST(FileUtil, CopyDirFileCanEncipher) {
  TempDir dir;
  std::string content(300, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i);
  WriteBytes(dir.path() / "src/data.bytes", content);
  ASSERT_TRUE(FileUtil::CopyDirFile(dir.str("src"), dir.str("out/"), true));
  const std::string copied = ReadBytes(dir.path() / "out/data.bytes");
  ZVK::Bytes back(copied.begin(), copied.end());
  back = ZVK::EncryptTool::Decrypt(std::move(back), "");
  EXPECT_EQ(std::string(back.begin(), back.end()), content);
  EXPECT_NE(copied, content);
}

TEST(FileUtil, CopyDirFileOfAMissingSourceFails) {
  TempDir dir;
  engine::LogCapture log;
  EXPECT_FALSE(FileUtil::CopyDirFile(dir.str("missing"), dir.str("out"), false));
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST(FileUtil, BytesRoundTrip) {
  TempDir dir;
  const ZVK::Bytes bytes = {0, 1, 0xEF, 0xBB, 0xBF, 255};
  ASSERT_TRUE(FileUtil::WriteAllBytes(dir.str("a/b.bin"), bytes));
  EXPECT_EQ(FileUtil::ReadAllBytes(dir.str("a/b.bin")), bytes);
}
