/*
 * Runs the update check against a local HTTP server and a temporary persistent folder, then tests
 * its list parsing, size sums and formatting on their own. A check added by StartCheck begins on
 * the next frame, fetches filelist.txt, compares it with the local list and asks through
 * UITipSimple before it downloads. TipConfirm carries it on, and the result arrives as a
 * LOGIN_STATE step that Recorder stores: 99 after files were written, 2 when there was nothing to
 * fetch, 1 for a new check. The event manager, the dialog and hotUpdateMode are shared by the
 * whole process, so the fixture resets them around each test. Fields of a check must be set after
 * StartCheck and before the first frame.
 */
#include "assets/setup/ResUpdate.h"

#include "assets/core/FileList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <thread>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameSetting.h"
#include "framework/core/TipPrompt.h"
#include "tests/assets/AssetFixtures.h"
#include "tests/assets/TestHttpServer.h"
#include "ui/panels/UITipSimple.h"

namespace {

using namespace assets_test;
using ZVK::EventArgs;

using ZVK::EventManager;
using ZVK::ResUpdate;

// Records the login steps and the loading progress the check reports.
class Recorder : public ZVK::EventOwner {
 public:
  // The delegates hold this object's address, so a Recorder has to stay where it was built until
  // its destructor has removed them.
  Recorder() {
    auto& em = EventManager::Instance();
    em.AddEventListener(EventDefine::LOGIN_STATE, EventManager::EventDelegate(this, &Recorder::OnStep));
    em.AddEventListener(EventDefine::LoadingProgress, EventManager::EventDelegate(this, &Recorder::OnProgress));
    em.AddEventListener(EventDefine::LoadingProgressText, EventManager::EventDelegate(this, &Recorder::OnText));
  }
  ~Recorder() {
    auto& em = EventManager::Instance();
    // Each removal builds a new delegate from the same object and method, so it is that pair that
    // has to match the registration. A listener added in the constructor needs its counterpart
    // here, or the event manager would later call into a destroyed object.
    em.RemoveEventListener(EventDefine::LOGIN_STATE, EventManager::EventDelegate(this, &Recorder::OnStep));
    em.RemoveEventListener(EventDefine::LoadingProgress, EventManager::EventDelegate(this, &Recorder::OnProgress));
    em.RemoveEventListener(EventDefine::LoadingProgressText, EventManager::EventDelegate(this, &Recorder::OnText));
  }
  // A missing argument is recorded as -1, which then breaks the exact comparison of steps in a
  // test instead of passing unnoticed.
  void OnStep(const EventArgs& a) { steps.push_back(ZVK::EventArgOr<int>(a, 0, -1)); }
  void OnProgress(const EventArgs& a) { progress.push_back(ZVK::EventArgOr<int>(a, 0, -1)); }
  void OnText(const EventArgs& a) {
    // Joins the two arguments, done and total, into one string such as "500B/1.953125KB"; a "?"
    // marks an argument that did not arrive.
    texts.push_back(ZVK::EventArgOr<std::string>(a, 0, "?") + "/" + ZVK::EventArgOr<std::string>(a, 1, "?"));
  }
  std::vector<int> steps, progress;
  std::vector<std::string> texts;
};

// Gives each test its own folders, backend, dialog state and recorder. The recorder is a member,
// so it is listening before SetUp runs and no step can be missed.
class ResUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessConfig config;
    config.persistentFolder = dir_ / "persistent";
    config.packagedFolder = dir_ / "packaged";
    backend_.Init(config);
    // Without this the check goes to step 2 at once and sends no request, as
    // UpdatesOffMeansStep2AtOnceWithoutARequest shows.
    ZVK::GameSetting::hotUpdateMode = true;
    // The dialog is a singleton: a view left open by an earlier test would satisfy RunUntilPrompt
    // before this test's check had asked anything.
    UITipSimple::EmptyInstance();
    // The dialog panel stands above the update check; here it answers alone.
    tips_ = ZVK::TipPrompt::panel.Install([](const ZVK::TipPrompt& p) {
      UITipSimple::Instance().ShowTip(p.can_exit, p.des, p.confirm_btn_des, p.cancel_btn_des, p.use_empty_exit, p.fun,
                                      p.cancelFun);
    });
  }
  void TearDown() override {
    // The flag is static and would otherwise leak into tests that run later in the same process;
    // the same goes for a pending quit request.
    ZVK::GameSetting::hotUpdateMode = false;
    engine::Application::ClearQuitRequest();
    backend_.Shutdown();
  }

  // Starts a check against the test server; its Start runs on the next frame.
  ResUpdate* StartCheck(const std::string& base) {
    auto go = engine::SceneObject::Create("Update");
    auto* check = go->AddComponent<ResUpdate>();
    // Set after AddComponent, which works because Start has not run yet. Tests use the same gap to
    // set maxScriptBytes and limits on the returned pointer.
    check->res_update_path = base;
    return check;
  }
  // Frames with a little real time between them: requests complete on the network thread.
  bool RunUntil(const std::function<bool()>& pred) {
    // Up to 2500 rounds with a pause of 2 ms each give at least five seconds of real time, enough
    // for the time-outs of one to one and a half seconds used below.
    for (int i = 0; i < 2500; ++i) {
      if (pred()) return true;
      backend_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, since the final frame may have met the condition after the test at the top of
    // the loop.
    return pred();
  }
  bool RunUntilStep() {
    return RunUntil([&] { return !rec_.steps.empty(); });
  }
  bool RunUntilPrompt() {
    return RunUntil([&] { return UITipSimple::Instance().GetView().open; });
  }
  fs::path Local(const std::string& rel) { return dir_ / "persistent/AssetBundles" / rel; }

  // Members are destroyed in reverse order: the recorder unregisters first, and the folder goes
  // last, after the backend that was pointed at it.
  TempDir dir_{"update"};
  engine::HeadlessBackend backend_;
  engine::HookToken tips_;
  Recorder rec_;
};

// Covers a changed version (a.ab), a file missing locally (sub/b.ab) and an unchanged one
// (same.ab) in a single run.
TEST_F(ResUpdateTest, NewFilesAreDownloadedWithProgressAndTheLocalListIsRewritten) {
  TempDir server("server");
  WriteFile(server / "a.ab", std::string(500, 'a'));
  WriteFile(server / "sub/b.ab", std::string(1500, 'b'));
  WriteFile(server / "same.ab", "unchanged");
  WriteFile(server / "filelist.txt", "a.ab,v2,500\nsub/b.ab,v1,1500\nsame.ab,v1,9\n");
  WriteFile(Local("filelist.txt"), "a.ab,v1,400\nsame.ab,v1,9\n");
  WriteFile(Local("a.ab"), std::string(400, 'o'));
  WriteFile(Local("same.ab"), "unchanged");
  testing_http::TestHttpServer http(server.path());

  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  const auto& view = UITipSimple::Instance().GetView();
  // Just the two files to fetch count: 500 + 1500 = 2000 bytes, and 2000 / 1024 = 1.953125. With
  // same.ab included the text would differ.
  EXPECT_THAT(view.text, ::testing::HasSubstr("1.953125KB"));
  EXPECT_FALSE(view.cancelActive);
  EXPECT_FALSE(view.confirmCaption.empty());
  UITipSimple::Instance().TipConfirm();
  ASSERT_TRUE(RunUntilStep());

  EXPECT_EQ(rec_.steps, std::vector<int>{99});
  // One report per finished file, on a scale that ends at 70: 500 of 2000 bytes gives 17.5,
  // reported as 18, then 2000 of 2000 gives 70.
  EXPECT_EQ(rec_.progress, (std::vector<int>{18, 70}));
  EXPECT_EQ(rec_.texts, (std::vector<std::string>{"500B/1.953125KB", "1.953125KB/1.953125KB"}));
  EXPECT_EQ(ReadFile(Local("a.ab")), std::string(500, 'a'));
  EXPECT_EQ(ReadFile(Local("sub/b.ab")), std::string(1500, 'b'));
  EXPECT_EQ(ReadFile(Local("filelist.txt")), "a.ab,v2,500\nsub/b.ab,v1,1500\nsame.ab,v1,9\n");
  EXPECT_THAT(http.requests(), ::testing::Not(::testing::Contains("GET /same.ab")));
}

TEST_F(ResUpdateTest, HostileNamesWriteNothingOutsideTheBundleFolder) {
  TempDir server("server");
  WriteFile(server / "ok.ab", "abc");
  // Entries are unpacked relative to the bundle folder, persistent/AssetBundles, so two steps up
  // would land in the root of the test folder. The good entry beside it must still be written.
  WriteZip(server / "lua.ab", {{"Lua/good.txt", "print(1)"}, {"../../escape.txt", "bad"}});
  const std::string lua = ReadFile(server / "lua.ab");
  // One refused form per line: a climb to the parent, an absolute path, a backslash, a drive
  // letter and, at the end, a line without commas. A bad line is skipped and logged, and the lines
  // around it still count.
  WriteFile(server / "filelist.txt", "../evil.ab,1,3\n/abs.ab,1,3\ndir\\bs.ab,1,3\nC:/drive.ab,1,3\nok.ab,1,3\n"
                                     "lua.ab,1," + std::to_string(lua.size()) + "\nbroken line\n");
  testing_http::TestHttpServer http(server.path());
  engine::LogCapture log;

  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  UITipSimple::Instance().TipConfirm();
  ASSERT_TRUE(RunUntilStep());

  EXPECT_EQ(rec_.steps, std::vector<int>{99});
  EXPECT_EQ(ReadFile(Local("ok.ab")), "abc");
  EXPECT_EQ(ReadFile(Local("Lua/good.txt")), "print(1)");
  EXPECT_FALSE(fs::exists(dir_ / "persistent/evil.ab"));
  EXPECT_FALSE(fs::exists(dir_ / "persistent/escape.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "escape.txt"));
  EXPECT_FALSE(fs::exists("/abs.ab"));
  EXPECT_FALSE(fs::exists(Local("dir")));
  EXPECT_FALSE(fs::exists(Local("C:")));
  // The exact list shows that refused names are dropped before a request is made, not merely
  // before the file is written.
  EXPECT_THAT(http.requests(), ::testing::ElementsAre("GET /filelist.txt", "GET /ok.ab", "GET /lua.ab"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unsafe file name"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not three comma-separated parts"));
  // The local list is rebuilt from the accepted entries in server order, so refused lines do not
  // reach it.
  EXPECT_EQ(ReadFile(Local("filelist.txt")), "ok.ab,1,3\nlua.ab,1," + std::to_string(lua.size()) + "\n");
}

TEST_F(ResUpdateTest, ServerErrorGivesTheNetworkPromptWithItsTwoButtons) {
  TempDir server("server");
  testing_http::TestHttpServer http(server.path());
  http.FailWith(500);
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  const auto& view = UITipSimple::Instance().GetView();
  EXPECT_EQ(view.text, "无法检测到网络链接");
  EXPECT_EQ(view.confirmCaption, "刷新");
  EXPECT_EQ(view.cancelCaption, "退出");
  EXPECT_TRUE(view.confirmShown);
  EXPECT_TRUE(view.cancelActive);
  EXPECT_TRUE(rec_.steps.empty());
  UITipSimple::Instance().TipConfirm();
  // No frame runs between the click and this line, so the confirm callback has to send step 1
  // synchronously.
  EXPECT_EQ(rec_.steps, std::vector<int>{1});  // a new check
}

TEST_F(ResUpdateTest, ShortDownloadNeverStaysUnderTheRealName) {
  TempDir server("server");
  WriteFile(server / "a.ab", "abc");
  // The list promises 10 bytes while the server holds 3, so the transfer itself succeeds and the
  // size comparison has to catch the difference.
  WriteFile(server / "filelist.txt", "a.ab,v2,10\n");
  WriteFile(Local("a.ab"), "old");
  testing_http::TestHttpServer http(server.path());
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  UITipSimple::Instance().TipConfirm();
  // Waits for the text rather than for an open dialog, because the download prompt was open a
  // moment ago and could be mistaken for the error prompt.
  ASSERT_TRUE(RunUntil([&] { return UITipSimple::Instance().GetView().text == "无法检测到网络链接"; }));
  EXPECT_EQ(ReadFile(Local("a.ab")), "old");
  EXPECT_TRUE(rec_.steps.empty());
  // Looks for leftovers of the failed download, such as a partial file under another name. A new
  // local filelist.txt would fail here too, and it must not appear: it would record v2 while the
  // old content is still in place.
  for (const auto& e : fs::directory_iterator(Local("")))
    EXPECT_THAT(e.path().filename().string(), ::testing::AnyOf("a.ab")) << "left behind";
}

TEST_F(ResUpdateTest, NothingNewGoesStraightToStep2) {
  TempDir server("server");
  WriteFile(server / "filelist.txt", "a.ab,v1,3\n");
  WriteFile(Local("filelist.txt"), "a.ab,v1,3\n");
  WriteFile(Local("a.ab"), "abc");
  testing_http::TestHttpServer http(server.path());
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilStep());
  EXPECT_EQ(rec_.steps, std::vector<int>{2});
  EXPECT_FALSE(UITipSimple::Instance().GetView().open);
}

TEST_F(ResUpdateTest, UpdatesOffMeansStep2AtOnceWithoutARequest) {
  // Switched off after SetUp turned it on, and before the frame in which Start runs.
  ZVK::GameSetting::hotUpdateMode = false;
  TempDir server("server");
  testing_http::TestHttpServer http(server.path());
  StartCheck(http.base());
  backend_.Frame();
  EXPECT_EQ(rec_.steps, std::vector<int>{2});
  EXPECT_TRUE(http.requests().empty());
}

TEST_F(ResUpdateTest, HugeListedSizesAreRefusedAndNothingIsDownloadedUnasked) {
  // Two claims of 2^62 bytes: their sum wraps past the 64-bit range.
  TempDir server("server");
  WriteFile(server / "a.ab", "abc");
  WriteFile(server / "b.ab", "abc");
  WriteFile(server / "filelist.txt", "a.ab,v1,4611686018427387904\nb.ab,v1,4611686018427387904\n");
  testing_http::TestHttpServer http(server.path());
  engine::LogCapture log;
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilStep());
  // Both entries are refused one by one, which leaves an empty download list, so the check ends as
  // if nothing were new.
  EXPECT_EQ(rec_.steps, std::vector<int>{2});
  EXPECT_THAT(http.requests(), ::testing::ElementsAre("GET /filelist.txt"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "size above the largest a file may have"));
  EXPECT_FALSE(fs::exists(Local("a.ab")));
}

TEST_F(ResUpdateTest, AListAddingUpBeyondTheTotalCapIsRefused) {
  TempDir server("server");
  std::string list;
  // Each file is exactly 1073741824 bytes, which ParseLine still accepts, so it is the sum that
  // gets refused. Unlike a single bad line, this rejects the whole list and ends in the network
  // prompt.
  for (int i = 0; i < 17; ++i) list += "f" + std::to_string(i) + ".ab,v1,1073741824\n";  // 17 GiB in all
  WriteFile(server / "filelist.txt", list);
  testing_http::TestHttpServer http(server.path());
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  EXPECT_EQ(UITipSimple::Instance().GetView().text, "无法检测到网络链接");
  EXPECT_TRUE(rec_.steps.empty());
  EXPECT_THAT(http.requests(), ::testing::ElementsAre("GET /filelist.txt"));
}

TEST_F(ResUpdateTest, AListNamingTheCopyMarkersNeverTouchesThem) {
  TempDir server("server");
  WriteFile(server / "datainfo.txt", "1");
  WriteFile(server / "DataInfo.txt", "1");
  WriteFile(server / "ok.ab", "abc");
  // The second spelling checks that the marker names are matched without regard to case. The
  // server really offers both datainfo files, so a request for either would succeed and show up in
  // the request list.
  WriteFile(server / "filelist.txt", "datainfo.txt,v9,1\nDataInfo.txt,v9,1\nfilelist.txt,v9,40\nok.ab,v1,3\n");
  WriteFile(Local("datainfo.txt"), "20");
  testing_http::TestHttpServer http(server.path());
  StartCheck(http.base());
  ASSERT_TRUE(RunUntilPrompt());
  UITipSimple::Instance().TipConfirm();
  ASSERT_TRUE(RunUntilStep());
  EXPECT_EQ(rec_.steps, std::vector<int>{99});
  EXPECT_THAT(http.requests(), ::testing::ElementsAre("GET /filelist.txt", "GET /ok.ab"));
  EXPECT_EQ(ReadFile(Local("datainfo.txt")), "20");
  EXPECT_EQ(ReadFile(Local("filelist.txt")), "ok.ab,v1,3\n");
}

TEST_F(ResUpdateTest, TheScriptBundleUnpacksWithinItsTotalCap) {
  TempDir server("server");
  WriteZip(server / "lua.ab", {{"Lua/a.txt", std::string(600, 'a')}, {"Lua/b.txt", std::string(600, 'b')}});
  const std::string lua = ReadFile(server / "lua.ab");
  WriteFile(server / "filelist.txt", "lua.ab,1," + std::to_string(lua.size()) + "\n");
  testing_http::TestHttpServer http(server.path());
  engine::LogCapture log;
  auto* check = StartCheck(http.base());
  // The entries are 600 bytes each: the first brings the total to 600, the second would bring it
  // to 1200 and is not written. What was unpacked before stays, and the step is still 99.
  check->maxScriptBytes = 1000;  // each entry fits, both do not
  ASSERT_TRUE(RunUntilPrompt());
  UITipSimple::Instance().TipConfirm();
  ASSERT_TRUE(RunUntilStep());
  EXPECT_EQ(rec_.steps, std::vector<int>{99});
  EXPECT_EQ(ReadFile(Local("Lua/a.txt")), std::string(600, 'a'));
  EXPECT_FALSE(fs::exists(Local("Lua/b.txt")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unpacks to more than 1000 bytes"));
}

TEST_F(ResUpdateTest, StalledOrOverlongAnswersEndInTheRetryPrompt) {
  struct Case {
    const char* what;
    testing_http::TestHttpServer::Mode mode;
    const char* target;  // the misbehaving path
  } cases[] = {
      {"file list stalls after its headers", testing_http::TestHttpServer::Mode::StallAfterHeaders, "/filelist.txt"},
      {"file stalls after its headers", testing_http::TestHttpServer::Mode::StallAfterHeaders, "/a.ab"},
      {"file crawls past the time-out", testing_http::TestHttpServer::Mode::Trickle, "/a.ab"},
      {"file never ends", testing_http::TestHttpServer::Mode::Endless, "/a.ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Recorder and dialog are shared by the rounds of this loop, so both are cleared; otherwise
    // the error text of the previous round would end the wait at once.
    rec_.steps.clear();
    UITipSimple::EmptyInstance();
    TempDir server("server");
    WriteFile(server / "a.ab", std::string(1000, 'a'));
    WriteFile(server / "filelist.txt", "a.ab,v1,1000\n");
    testing_http::TestHttpServer http(server.path());
    http.SetMode(c.target, c.mode);
    auto* check = StartCheck(http.base());
    // The low-speed pair ends a transfer that stays below 1 byte per second for one second, which
    // suits the stalls. A trickle keeps delivering bytes, so it needs the overall time-out of 1500
    // ms.
    check->limits.lowSpeedBytesPerSecond = 1;
    check->limits.lowSpeedSeconds = 1;
    check->limits.timeout = std::chrono::milliseconds(1500);
    check->limits.slowestBytesPerSecond = 0;
    // When the list itself fails, no download prompt comes up and there is nothing to confirm; the
    // error prompt is the first dialog.
    if (std::string(c.target) != "/filelist.txt") {
      ASSERT_TRUE(RunUntilPrompt());
      UITipSimple::Instance().TipConfirm();
    }
    ASSERT_TRUE(RunUntil([&] { return UITipSimple::Instance().GetView().text == "无法检测到网络链接"; }));
    EXPECT_TRUE(rec_.steps.empty());
    EXPECT_FALSE(fs::exists(Local("a.ab")));
  }
}

// The size must be a plain non-negative decimal number up to 1073741824. One byte more, a value
// too large for 64 bits, a sign and an exponent are each refused.
TEST(FileListLines, WhatTheUpdateCheckAccepts) {
  struct Case {
    const char* line;
    bool ok;
    std::int64_t size;
  } cases[] = {
      {"a.ab,v1,0", true, 0},
      {"a.ab,v1,1073741824", true, 1073741824},
      {"a.ab,v1,1073741825", false, 0},
      {"a.ab,v1,9223372036854775807", false, 0},
      {"a.ab,v1,99999999999999999999", false, 0},
      {"a.ab,v1,-1", false, 0},
      {"a.ab,v1,1e3", false, 0},
      {"datainfo.txt,v1,1", false, 0},
      {"FILELIST.TXT,v1,1", false, 0},
      {"sub/datainfo.txt,v1,1", true, 1},  // only the markers beside the bundles are special
  };
  for (const auto& c : cases) {
    auto e = ZVK::FileList::ParseLine(c.line);
    EXPECT_EQ(e.has_value(), c.ok) << c.line;
    // The size is compared for accepted lines alone; the 0 in the refused rows is a filler.
    if (e && c.ok) EXPECT_EQ(e->size, c.size) << c.line;
  }
}

// A refused size must leave the running total as it was, so a caller can go on with it. The row
// with INT64_MAX - 1 plus 2 requires the limit to be checked without first forming the sum, as
// signed overflow is undefined.
TEST(FileListLines, SizesAddUpWithinTheirCaps) {
  using ZVK::FileList;
  struct Case {
    const char* what;
    std::int64_t total, size;
    bool ok;
    std::int64_t after;
  } cases[] = {
      {"plain", 10, 5, true, 15},
      {"one file at the cap", 0, FileList::kMaxFileSize, true, FileList::kMaxFileSize},
      {"one file above the cap", 0, FileList::kMaxFileSize + 1, false, 0},
      {"negative", 10, -1, false, 10},
      {"total at the cap", FileList::kMaxTotalSize - 1, 1, true, FileList::kMaxTotalSize},
      {"total above the cap", FileList::kMaxTotalSize, 1, false, FileList::kMaxTotalSize},
      {"would overflow", INT64_MAX - 1, 2, false, INT64_MAX - 1},
      {"broken total", -5, 1, false, -5},
  };
  for (const auto& c : cases) {
    // AddSize changes its first argument, so it works on a copy and the table row keeps its
    // starting value.
    std::int64_t total = c.total;
    EXPECT_EQ(FileList::AddSize(total, c.size), c.ok) << c.what;
    EXPECT_EQ(total, c.after) << c.what;
  }
}

TEST(ResUpdateFormats, SizeTextAndProgress) {
  EXPECT_EQ(ResUpdate::FileSizeAdapte(500), "500B");
  // 1500 / 1024 is 1.46484375, shown with seven significant digits; trailing zeros are dropped,
  // hence "1MB" and "1GB" below.
  EXPECT_EQ(ResUpdate::FileSizeAdapte(1500), "1.464844KB");
  EXPECT_EQ(ResUpdate::FileSizeAdapte(2000), "1.953125KB");
  EXPECT_EQ(ResUpdate::FileSizeAdapte(1048576), "1MB");
  EXPECT_EQ(ResUpdate::FileSizeAdapte(1073741824.0f), "1GB");
  EXPECT_EQ(ResUpdate::DownloadProgress(500, 2000), 18);
  // 600 of 2000 is exactly 21 on the scale of 70, yet 22 is expected, while an exact half gives
  // 35. Integer arithmetic rounded up would return 21 here and change the reported values.
  EXPECT_EQ(ResUpdate::DownloadProgress(600, 2000), 22);
  EXPECT_EQ(ResUpdate::DownloadProgress(2000, 2000), 70);
  // An empty download counts as finished, which also keeps the zero total from being used as a
  // divisor.
  EXPECT_EQ(ResUpdate::DownloadProgress(0, 0), 70);
  // Beyond 32 bits still works.
  EXPECT_EQ(ResUpdate::DownloadProgress(int64_t{3} << 32, int64_t{6} << 32), 35);
}

}  // namespace
