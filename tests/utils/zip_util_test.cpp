/*
 * Checks packing and unpacking of zip archives on disk, in streams and in memory. Archives come
 * either from ZipUtil itself, for round trips, or from MakeZip, which uses libzip directly so that
 * names ZipUtil would not produce can be fed to it. Results are judged by listing the target
 * folder and reading files back. The size cap and the two running counters are static state shared
 * between tests, so the fixture restores the cap and expects both counters at zero after each of
 * its tests.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <sstream>

#include "engine/device/Log.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/ZipUtil.h"
#include "tests/utils/TempDir.h"

using ZVK::ZipUtil;
using utils_test::ReadBytes;
using utils_test::TempDir;
using utils_test::Tree;
using utils_test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

namespace fs = std::filesystem;

namespace {

// One archive member for MakeZip. With folder set, data is ignored.
struct Entry {
  std::string name;
  std::string data;
  bool folder = false;
};

// An archive written by libzip directly, names exactly as given.
Bytes MakeZip(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* za = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  EXPECT_NE(za, nullptr);
  // The opened archive takes over the source and releases it in zip_close. The extra reference
  // keeps the buffer alive, so the finished bytes can still be read from it.
  zip_source_keep(memory);
  for (const auto& e : entries) {
    if (e.folder) {
      EXPECT_GE(zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0) << e.name;
      continue;
    }
    // The last argument 0 leaves the memory with the caller and libzip does not copy it. The
    // strings in entries must therefore stay unchanged until zip_close has read them.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    EXPECT_GE(zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << e.name;
  }
  // Compression and writing happen here, not in zip_file_add, so the size asked for next is only
  // right after this call.
  EXPECT_EQ(zip_close(za), 0);
  zip_stat_t st;
  zip_source_stat(memory, &st);
  Bytes out(st.size);
  zip_source_open(memory);
  zip_source_read(memory, out.data(), out.size());
  zip_source_close(memory);
  zip_source_free(memory);
  zip_error_fini(&error);
  return out;
}

// Names come back sorted, because the order inside an archive may follow the order in which a
// folder was walked. An archive that cannot be opened gives an empty list, which then fails the
// caller's comparison.
std::vector<std::string> EntryNames(const fs::path& archive) {
  int code = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  std::vector<std::string> names;
  if (za == nullptr) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.push_back(zip_get_name(za, i, 0));
  zip_discard(za);
  std::sort(names.begin(), names.end());
  return names;
}

// Writes the low byte first, as zip headers store numbers: 10 becomes 0A 00 00 00. The caller must
// make sure that four bytes exist from at onwards.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class ZipUtilTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test that lowers the cap would otherwise pass its small limit on to the next one.
    ZipUtil::SetMaxUnzipSize(ZipUtil::kDefaultMaxUnzipSize);
    EXPECT_EQ(ZipUtil::allSize, 0);
    EXPECT_EQ(ZipUtil::curSize, 0);
  }
  TempDir dir;
};

}  // namespace

TEST_F(ZipUtilTest, FolderRoundTrip) {
  const fs::path data = dir.path() / "Data";
  WriteBytes(data / "Table/global.bytes", std::string(5000, 'g'));
  WriteBytes(data / "Table/global.bytes.meta", "meta");
  WriteBytes(data / ".DS_Store", "mac");
  WriteBytes(data / "城市/农场.txt", "种田");
  WriteBytes(data / "empty.txt", "");
  WriteBytes(data / "old.svn/x.txt", "svn");

  const fs::path archive = dir.path() / "out/data.zip";
  // The out folder does not exist yet, so ZipDir has to create it. The .meta file, .DS_Store and
  // the content of old.svn must stay out, while the empty file goes in.
  ASSERT_TRUE(ZipUtil::ZipDir(data.string(), archive.string(), true, false, false));
  EXPECT_EQ(EntryNames(archive),
            (std::vector<std::string>{"Data/Table/global.bytes", "Data/empty.txt", "Data/城市/农场.txt"}));

  ASSERT_EQ(ZipUtil::UnZipFile(archive.string(), dir.str("unpacked")), std::nullopt);
  const fs::path back = dir.path() / "unpacked/Data";
  EXPECT_EQ(ReadBytes(back / "Table/global.bytes"), std::string(5000, 'g'));
  EXPECT_EQ(ReadBytes(back / "城市/农场.txt"), "种田");
  // The archive lists files only, so the folders seen here were made from the paths of those
  // files.
  EXPECT_EQ(Tree(back), (std::set<std::string>{"Table/", "Table/global.bytes", "empty.txt", "城市/", "城市/农场.txt"}));
}

TEST_F(ZipUtilTest, ZipDirNames) {
  const fs::path data = dir.path() / "Data";
  WriteBytes(data / "a.txt", "a");
  WriteBytes(data / "Data/b.txt", "b");  // the root's name again deeper down
  // The first flag keeps the root folder's name as a prefix, and the last one lower-cases it. Only
  // that leading part changes: the inner "Data" keeps its capital, which a replacement over the
  // whole path would lose.
  ASSERT_TRUE(ZipUtil::ZipDir(data.string(), dir.str("lower.zip"), true, false, true));
  EXPECT_EQ(EntryNames(dir.path() / "lower.zip"), (std::vector<std::string>{"data/Data/b.txt", "data/a.txt"}));
  ASSERT_TRUE(ZipUtil::ZipDir(data.string(), dir.str("bare.zip"), false, false, true));
  EXPECT_EQ(EntryNames(dir.path() / "bare.zip"), (std::vector<std::string>{"Data/b.txt", "a.txt"}));

  engine::LogCapture log;
  // A source path ending in a slash is refused, and no archive may be left behind.
  EXPECT_FALSE(ZipUtil::ZipDir(data.string() + "/", dir.str("none.zip"), true, false, false));
  EXPECT_FALSE(fs::exists(dir.path() / "none.zip"));
}

TEST_F(ZipUtilTest, ZipDirCanEncipher) {
  const std::string content = "setup bytes that get enciphered";
  WriteBytes(dir.path() / "Data/game_setup.xml", content);
  ASSERT_TRUE(ZipUtil::ZipDir(dir.str("Data"), dir.str("sealed.zip"), false, true, false));
  // Unpacking hands out the stored bytes as they are. Deciphering is a separate step for the
  // caller, and the length is the same before and after.
  ASSERT_EQ(ZipUtil::UnZipFile(dir.str("sealed.zip"), dir.str("out")), std::nullopt);
  const std::string sealed = ReadBytes(dir.path() / "out/game_setup.xml");
  ASSERT_EQ(sealed.size(), content.size());
  Bytes b(sealed.begin(), sealed.end());
  b = ZVK::EncryptTool::Decrypt(std::move(b), "");
  EXPECT_EQ(std::string(b.begin(), b.end()), content);
}

TEST_F(ZipUtilTest, BytesRoundTrip) {
  // A zero byte, the three mark bytes and 255 would show it if the payload were handled as text
  // anywhere on the way.
  const Bytes payload = {0, 1, 2, 0xEF, 0xBB, 0xBF, 255};
  const auto archive = ZipUtil::Zip(payload, "名字.bin");
  ASSERT_TRUE(archive.has_value());
  EXPECT_EQ(ZipUtil::UnZip(*archive), payload);
  ASSERT_EQ(ZipUtil::UnZipFileByBytes(*archive, dir.str("x"), true), std::nullopt);
  EXPECT_EQ(ReadBytes(dir.path() / "x/名字.bin"), std::string(payload.begin(), payload.end()));

  // All entries one after another.
  const Bytes two = MakeZip({{"a", "12"}, {"d/", "", true}, {"b", "345"}});
  // A folder entry adds nothing to the joined bytes, so "12" and "345" meet directly.
  const Bytes joined = ZipUtil::UnZip(two);
  EXPECT_EQ(std::string(joined.begin(), joined.end()), "12345");
}

TEST_F(ZipUtilTest, FoldersAndFilesUnpackInPlace) {
  // Names are resolved before use: "./d.txt" and "a/../e.txt" both end inside the target, as d.txt
  // and e.txt, and are accepted.
  const Bytes archive = MakeZip({{"a/", "", true}, {"a/b.txt", "B"}, {"c.txt", "C"}, {"./d.txt", "D"},
                                 {"a/../e.txt", "E"}});
  ASSERT_EQ(ZipUtil::UnZipFileByBytes(archive, dir.str("t"), false), std::nullopt);
  EXPECT_EQ(Tree(dir.path() / "t"), (std::set<std::string>{"a/", "a/b.txt", "c.txt", "d.txt", "e.txt"}));
  EXPECT_EQ(ReadBytes(dir.path() / "t/a/b.txt"), "B");
}

TEST_F(ZipUtilTest, SafeSaveReplacesAndLeavesNoTemporaryFile) {
  // The old text is longer than the new one, so writing over it without truncating would leave a
  // tail behind "new".
  WriteBytes(dir.path() / "t/c.txt", "old content that is longer");
  const Bytes archive = MakeZip({{"c.txt", "new"}});
  for (bool safe : {true, false}) {
    ASSERT_EQ(ZipUtil::UnZipFileByBytes(archive, dir.str("t"), safe), std::nullopt);
    EXPECT_EQ(ReadBytes(dir.path() / "t/c.txt"), "new");
    // With c.txt as the sole entry, a temporary file left by either way of saving would show up
    // here.
    EXPECT_EQ(Tree(dir.path() / "t"), (std::set<std::string>{"c.txt"}));
  }
}

TEST_F(ZipUtilTest, StreamAndFileForms) {
  const Bytes archive = MakeZip({{"s.txt", "stream"}});
  std::istringstream in(std::string(archive.begin(), archive.end()));
  ASSERT_EQ(ZipUtil::UnZipFile(in, dir.str("s"), true), std::nullopt);
  EXPECT_EQ(ReadBytes(dir.path() / "s/s.txt"), "stream");

  // Without a target folder: beside the archive, named after it.
  WriteBytes(dir.path() / "pack.zip", std::string(archive.begin(), archive.end()));
  ASSERT_EQ(ZipUtil::UnZipFile(dir.str("pack.zip"), ""), std::nullopt);
  EXPECT_EQ(ReadBytes(dir.path() / "pack/s.txt"), "stream");

  engine::LogCapture log;
  // The caller gets one text and the log another, so both are checked. The capture has to exist
  // before these calls.
  EXPECT_EQ(ZipUtil::UnZipFile("", dir.str("x")), "(ZipFilePath is Null)");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "压缩文件不能为空！"));
  EXPECT_EQ(ZipUtil::UnZipFile(dir.str("no.zip"), dir.str("x")), "(Not find the file:" + dir.str("no.zip") + ")");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "压缩文件不存在！"));
  // The cast gives the null a type, which selects the overload taking a pointer.
  EXPECT_EQ(ZipUtil::UnZipFileByBytes(static_cast<const Bytes*>(nullptr), dir.str("x"), true), "bytes为空");
  EXPECT_FALSE(ZipUtil::LoadBytes(dir.str("no.zip")).has_value());
  EXPECT_EQ(ZipUtil::LoadBytes(dir.str("pack.zip")), archive);
}

TEST_F(ZipUtilTest, GarbageIsAnErrorText) {
  engine::LogCapture log;
  // It begins with the letters of a real archive, so a look at the first bytes alone would not
  // reject it.
  const Bytes garbage = {'P', 'K', 3, 4, 0xFF, 0xFF, 1, 2, 3};
  const auto error = ZipUtil::UnZipFileByBytes(garbage, dir.str("g"), true);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->front(), '(');
  EXPECT_EQ(error->back(), ')');
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Tree(dir.path() / "g").empty());
  // This form has no error text to return, so bytes that cannot be unpacked give an empty result.
  EXPECT_TRUE(ZipUtil::UnZip(garbage).empty());
}

TEST_F(ZipUtilTest, HostileNamesAreRefusedAndNothingIsWritten) {
  // The list covers absolute paths, climbing out directly or after a folder, backslashes, drive
  // letters with and without a slash, and names such as "a/.." that resolve to the target folder
  // itself.
  const std::string hostile[] = {"/abs.txt", "//abs.txt", "../evil.txt", "a/../../evil.txt", "a\\b.txt",
                                 "..\\evil.txt", "C:/evil.txt", "c:evil.txt", "..", "a/.."};
  for (const auto& name : hostile) {
    // The target is a folder inside a fresh sandbox. A file written by "../evil.txt" would thus
    // land in the sandbox, where the listing finds it.
    TempDir sandbox;
    // The good entry comes first on purpose: it may not be written either, so the names have to be
    // checked before the first file is created.
    const Bytes archive = MakeZip({{"ok.txt", "fine"}, {name, "bad"}});
    engine::LogCapture log;
    const auto error = ZipUtil::UnZipFileByBytes(archive, sandbox.str("target"), true);
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_NE(error->find("refused"), std::string::npos) << name << " " << *error;
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u) << name;
    // Nothing anywhere: not even the harmless entry before the bad one.
    EXPECT_EQ(Tree(sandbox.path()), std::set<std::string>{}) << name;
    EXPECT_FALSE(fs::exists("/abs.txt"));
    EXPECT_EQ(ZipUtil::allSize, 0);
    EXPECT_EQ(ZipUtil::curSize, 0);
  }
}

TEST_F(ZipUtilTest, LinksInTheTargetAreNotFollowed) {
  fs::create_directories(dir.path() / "outside");
  fs::create_directories(dir.path() / "target");
  fs::create_directory_symlink(dir.path() / "outside", dir.path() / "target/link");
  engine::LogCapture log;
  // The name itself looks harmless and stays below the target. Only a look at the disk shows that
  // "link" leads elsewhere.
  const Bytes archive = MakeZip({{"link/x.txt", "bad"}});
  EXPECT_TRUE(ZipUtil::UnZipFileByBytes(archive, dir.str("target"), true).has_value());
  EXPECT_TRUE(Tree(dir.path() / "outside").empty());
}

TEST_F(ZipUtilTest, TotalSizeIsCapped) {
  ZipUtil::SetMaxUnzipSize(1 << 20);
  engine::LogCapture log;
  const Bytes big = MakeZip({{"zeros.bin", std::string(2 << 20, '\0')}});
  EXPECT_LT(big.size(), 20000u);  // a few kilobytes that unpack to 2 MB
  const auto error = ZipUtil::UnZipFileByBytes(big, dir.str("t"), true);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(Tree(dir.path() / "t").empty());

  // Many entries each under the cap but together over it.
  std::vector<Entry> parts;
  // Five parts of 307200 bytes make 1536000, over the cap of 1048576. Three still fit and the
  // fourth goes past it, so the cap must count the sum and not single entries.
  for (int i = 0; i < 5; ++i) parts.push_back({"p" + std::to_string(i), std::string(300 << 10, 'x')});
  EXPECT_TRUE(ZipUtil::UnZipFileByBytes(MakeZip(parts), dir.str("t"), true).has_value());
  EXPECT_TRUE(Tree(dir.path() / "t").empty());

  // There is no error to return here, so the test only demands that the output stays within the
  // cap.
  EXPECT_LE(ZipUtil::UnZip(big).size(), std::size_t{1} << 20);
  ZipUtil::SetMaxUnzipSize(ZipUtil::kDefaultMaxUnzipSize);
  // The same archive unpacks in full once the cap is raised, so it was the size that stopped it
  // and not a damaged archive.
  EXPECT_EQ(ZipUtil::UnZip(big).size(), std::size_t{2} << 20);
}

TEST_F(ZipUtilTest, DeclaredSizeThatLiesIsStillCapped) {
  const std::size_t real = 200000;
  Bytes archive = MakeZip({{"lie.bin", std::string(real, 'z')}});
  // Claim 10 bytes in the local header (offset 22) and the central directory
  // (offset 24 of its record).
  ASSERT_EQ(archive[0], 'P');
  Put32(archive, 22, 10);
  // The position of the central record depends on the compressed length, so it is searched for by
  // its signature.
  const std::uint8_t central[] = {'P', 'K', 1, 2};
  auto it = std::search(archive.begin(), archive.end(), std::begin(central), std::end(central));
  ASSERT_NE(it, archive.end());
  Put32(archive, static_cast<std::size_t>(it - archive.begin()) + 24, 10);

  // The claimed 10 bytes pass the cap of 1000, while the real 200000 do not. Reading the headers
  // alone would let this through, so the bytes have to be counted as they are unpacked.
  ZipUtil::SetMaxUnzipSize(1000);
  engine::LogCapture log;
  const auto error = ZipUtil::UnZipFileByBytes(archive, dir.str("t"), true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("declared size"), std::string::npos) << *error;
  // Whatever is left in the target may not exceed the 10 bytes declared, and the entry must not
  // appear under its final name.
  for (const auto& path : Tree(dir.path() / "t"))
    EXPECT_LE(fs::file_size(dir.path() / "t" / path), 10u) << path;
  EXPECT_FALSE(fs::exists(dir.path() / "t/lie.bin"));
}

TEST(ZipUtilError, FormatError) {
  EXPECT_EQ(ZipUtil::FormatError("bad", "short trace"), "(bad\nshort trace)");
  EXPECT_EQ(ZipUtil::FormatError("bad", ""), "(bad\n)");
  std::string trace;
  for (int i = 0; i < 120; ++i) trace += static_cast<char>('a' + i % 26);
  // A trace of 120 characters is shortened to its first 50 and its last 16, from index 104 on,
  // with a line break between them. The 100 characters below still come through whole.
  EXPECT_EQ(ZipUtil::FormatError("bad", trace), "(bad\n" + trace.substr(0, 50) + "\n" + trace.substr(104) + ")");
  const std::string exactly100(100, 'x');
  EXPECT_EQ(ZipUtil::FormatError("m", exactly100), "(m\n" + exactly100 + ")");
}
