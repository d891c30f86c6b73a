// The content tools refuse what they cannot read with exit code 1 and a message,
// never a crash: a folder where a file belongs, a missing file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the content tools as child processes through the shell and checks what a caller would see:
// the exit code, the text on stderr and the files left on disk. Each test starts with a fresh
// scratch folder holding two subfolders, builds its command lines from paths inside it, and hands
// them to a helper that waits for the tool and returns the result in this struct. The refusals are
// mostly tables of command and expected message, run one after another against the same folder, so
// files made early in a test are still there for later commands.
struct Outcome {
  int exitCode = -1;  // -1: did not exit normally (a signal)
  std::string errors;
};

class ToolsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process get
    // the same path again, so the folder is emptied before use as well as afterwards.
    dir_ = fs::temp_directory_path() / ("tools_cli_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "wwise.tsv");  // a folder named like a table source
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Waits for the command to end, drops its stdout and returns its exit code with everything it
  // wrote to stderr. The command goes to the shell as it is, so its paths must be free of spaces
  // and shell characters.
  Outcome Run(const std::string& command) {
    const fs::path err = dir_ / "stderr.txt";
    const int status = std::system((command + " >/dev/null 2>" + err.string()).c_str());
    Outcome o;
    // The status is packed, so an exit code of 1 has to be unpacked before it can be compared. A
    // tool killed by a signal shows up as -1 or, when the shell reports it, as 128 plus the signal
    // number; neither passes for a refusal.
    if (status != -1 && WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    std::ifstream in(err);
    o.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return o;
  }
  std::string P(const std::string& rel) const { return (dir_ / rel).string(); }

  fs::path dir_;
};

TEST_F(ToolsCli, FoldersAndMissingFilesExitWithOneAndSayWhy) {
  struct Case {
    const char* what;
    std::string command;
    const char* message;
  } cases[] = {
      {"tablec, folder as source", std::string(TABLEC_PATH) + " " + P("wwise.tsv") + " " + P("out.bytes"),
       "cannot read"},
      {"tablec --dump, folder", std::string(TABLEC_PATH) + " --dump " + P("folder") + " wwise", "cannot read"},
      {"tablec --out-dir, folder as source",
       std::string(TABLEC_PATH) + " --out-dir " + P("out") + " " + P("wwise.tsv"), "cannot read"},
      {"setupcipher, folder as input",
       std::string(SETUPCIPHER_PATH) + " --in " + P("folder") + " --out " + P("x.xml"), "cannot read"},
      {"setupcipher, missing input",
       std::string(SETUPCIPHER_PATH) + " --in " + P("none.xml") + " --out " + P("x.xml"), "cannot read"},
      {"bundlepack, folder as list", std::string(BUNDLEPACK_PATH) + " --list " + P("folder") + " --out " + P("o"),
       "cannot read the packing list"},
      {"spritetool, folder as sprite file",
       std::string(SPRITETOOL_PATH) + " outline --sprites " + P("folder") + " --images " + P("folder"), "cannot read"},
      {"spritetool, missing sprite file",
       std::string(SPRITETOOL_PATH) + " remove --sprites " + P("none.json") + " --at 1", "cannot read"},
      {"spritetool, folder as picture",
       std::string(SPRITETOOL_PATH) + " png --sprites " + P("Sprite.json") + " --images " + P(".") + " --id 7 --out " +
           P("x.png"),
       "cannot read"},
  };
  {
    // A sprite whose picture is a folder.
    fs::create_directories(dir_ / "folder.png");
    // The JSON is nested three deep: the list holds strings, each string is a sprite object, and
    // its bottomTexture is a string of JSON again, hence the tripled backslashes. The temporary
    // stream closes at the end of the statement, so the file is complete before a tool opens it.
    std::ofstream(dir_ / "Sprite.json")
        << R"({"list":["{\"id\":7,\"name\":\"s\",\"bottomTexture\":\"{\\\"texture\\\":\\\"folder\\\"}\"}"]})";
  }
  for (const auto& c : cases) {
    const Outcome o = Run(c.command);
    EXPECT_EQ(o.exitCode, 1) << c.what << "\n" << o.errors;
    EXPECT_THAT(o.errors, ::testing::HasSubstr(c.message)) << c.what;
  }
}

TEST_F(ToolsCli, SpritetoolRefusesWhatItCannotDoAndLeavesTheFileAsItWas) {
  const std::string tool = std::string(SPRITETOOL_PATH), sprites = " --sprites " + P("Sprite.json");
  const std::string images = " --images " + P("images");
  // Everything below needs this sprite, so a failure here ends the test. It also shows that the
  // tool creates Sprite.json when there is none.
  ASSERT_EQ(Run(tool + " new" + sprites + images + " --name 5001_10 --placeholder").exitCode, 0);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "images" / "5001_10.png")) << "the blank picture, in a folder made for it";
  std::ifstream in(dir_ / "Sprite.json");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* what;
    std::string args;
    const char* message;
  } cases[] = {
      {"the same name again", " new" + sprites + images + " --name 5001_10 --placeholder", "named \"5001_10\" already"},
      {"removal past the end", " remove" + sprites + " --at 2", "there is no sprite 2"},
      {"removal at no number", " remove" + sprites + " --at first", "not a whole number"},
      {"the picture of no sprite", " png" + sprites + images + " --id 1 --out " + P("x.png"), "no sprite has the id 1"},
      {"a picture name out of the folder", " placeholder" + images + " --name ../x", "not a picture name"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(tool + c.args);
    EXPECT_EQ(o.exitCode, 1) << c.what << "\n" << o.errors;
    EXPECT_THAT(o.errors, ::testing::HasSubstr(c.message)) << c.what;
  }
  std::ifstream again(dir_ / "Sprite.json");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
  // The name 5001_10 became images/5001_10.png, so ../x would land at x.png beside the images
  // folder, which is also the output path of the refused png command. A bare x is ruled out too.
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  // Positions count from 1. That this removal works shows the earlier refusals were about their
  // arguments and not about an unusable file.
  EXPECT_EQ(Run(tool + " remove" + sprites + " --at 1").exitCode, 0);
}

TEST_F(ToolsCli, SetupcipherRefusesAFolderAsOutput) {
  {
    // The input is readable, so the only thing left to refuse is the output path.
    std::ofstream(dir_ / "setup.xml") << "<Root><Publish/><IPConfig Port=\"1\"/></Root>";
  }
  const Outcome o = Run(std::string(SETUPCIPHER_PATH) + " --in " + P("setup.xml") + " --out " + P("folder"));
  EXPECT_EQ(o.exitCode, 1) << o.errors;
  EXPECT_THAT(o.errors, ::testing::HasSubstr("cannot write"));
  // The folder must outlive the refusal; a tool that deleted its target before writing would fail
  // here.
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

}  // namespace
