#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/device/OutputFile.h"

namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("output-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::OutputFile::ClearRoots();
  }
  void TearDown() override {
    engine::OutputFile::ClearRoots();
    fs::remove_all(dir);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(OutputFileTest, WritesWholeFilesAndMakesFoldersOnlyInsideTheRunsFolders) {
  std::string error;
  // An existing folder anywhere takes the file.
  ASSERT_TRUE(engine::OutputFile::Write(dir / "a.json", "{}", &error)) << error;
  EXPECT_EQ(Read(dir / "a.json"), "{}");
  // A missing folder outside the working folder and the roots is not made.
  EXPECT_FALSE(engine::OutputFile::Write(dir / "new" / "b.png", "x", &error));
  EXPECT_NE(error.find("will not make the folder"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "new"));
  // Inside a root it is.
  engine::OutputFile::AddRoot(dir);
  ASSERT_TRUE(engine::OutputFile::Write(dir / "new" / "deep" / "b.png", "png", &error)) << error;
  EXPECT_EQ(Read(dir / "new" / "deep" / "b.png"), "png");
  // A name that is not a regular file is never replaced.
  const struct {
    fs::path target;
    const char* why;
  } refused[] = {{"/dev/null", "not a regular file"}, {dir / "new", "not a regular file"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.target.string());
    EXPECT_FALSE(engine::OutputFile::Write(c.target, "x", &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_directory(dir / "new"));
}

TEST_F(OutputFileTest, AWriteCutShortIsAFailureAndLeavesNothing) {
  // A file-size limit stands in for a full disk: the write stops part way.
  struct Limit {
    rlimit was{};
    Limit() {
      ::getrlimit(RLIMIT_FSIZE, &was);
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit small = was;
      small.rlim_cur = 100;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~Limit() { ::setrlimit(RLIMIT_FSIZE, &was); }
  };
  std::string error;
  ASSERT_TRUE(engine::OutputFile::Write(dir / "shot.png", "old", &error)) << error;
  {
    Limit limit;
    EXPECT_FALSE(engine::OutputFile::Write(dir / "shot.png", std::string(10000, 'p'), &error));
  }
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Read(dir / "shot.png"), "old");
  EXPECT_FALSE(fs::exists(dir / "shot.png.tmp"));
}

}  // namespace
