/*
 * Drives WebRequest over local files and over a loopback server that serves the same temporary
 * folder, and checks how each outcome is sorted into success, network error, HTTP error or abort.
 * A test builds a request, sets headers and limits on it, and passes it to Run(), which sends it
 * and waits; settings therefore have to be made before that call. The fixture's files have known
 * sizes, so byte counts, ranges and limits can be checked to the byte.
 */
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/assets/TestHttpServer.h"

namespace fs = std::filesystem;
using engine::WebRequest;

namespace {

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("web_request_test_" + std::to_string(::getpid()));
    // The blank in the name makes the URL tests depend on correct escaping.
    fs::create_directories(dir_ / "sub dir");
    Write(dir_ / "hello.txt", "\xEF\xBB\xBFhello");
    // 3000 filler bytes and "END" make 3003, with the marker starting at offset 3000.
    Write(dir_ / "sub dir" / "data.bin", std::string(3000, 'x') + "END");
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void Write(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
  }
  // The wait is bounded, so a request that hangs fails the test instead of blocking the run. The
  // same request is returned for its results to be read.
  static std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> r) {
    r->Send();
    EXPECT_TRUE(r->Wait(std::chrono::seconds(10)));
    return r;
  }
  fs::path dir_;
};

TEST_F(WebRequestTest, PlainPathAndFileUrlReadTheFile) {
  auto a = Run(WebRequest::Get((dir_ / "hello.txt").string()));
  EXPECT_EQ(a->result(), WebRequest::Result::Success);
  // text() drops the byte order mark, while bytes() keeps it: 3 + 5 = 8.
  EXPECT_EQ(a->text(), "hello");
  EXPECT_EQ(a->bytes().size(), 8u);

  auto b = Run(WebRequest::Get(engine::ToRequestUrl((dir_ / "sub dir" / "data.bin").string())));
  EXPECT_EQ(b->result(), WebRequest::Result::Success) << b->error();
  EXPECT_EQ(b->bytes().size(), 3003u);
}

// A local file that is missing has no HTTP status, so it counts as a network error, and the two
// error kinds exclude each other.
TEST_F(WebRequestTest, MissingFileIsANetworkErrorWithAReason) {
  auto r = Run(WebRequest::Get((dir_ / "nope.txt").string()));
  EXPECT_TRUE(r->isNetworkError());
  EXPECT_FALSE(r->isHttpError());
  EXPECT_FALSE(r->error().empty());
}

TEST_F(WebRequestTest, HttpGetHeadRangeAndStatusErrors) {
  testing_http::TestHttpServer server(dir_);
  auto get = Run(WebRequest::Get(server.base() + "hello.txt"));
  EXPECT_EQ(get->result(), WebRequest::Result::Success);
  EXPECT_EQ(get->responseCode(), 200);
  EXPECT_EQ(get->text(), "hello");

  auto head = Run(WebRequest::Head(server.base() + "sub%20dir/data.bin"));
  EXPECT_EQ(head->result(), WebRequest::Result::Success);
  // HEAD reports the size of the body it leaves out: the header says 3003 and no bytes arrive.
  EXPECT_EQ(head->GetResponseHeader("content-length"), "3003");
  EXPECT_TRUE(head->bytes().empty());

  auto range = WebRequest::Get(server.base() + "sub%20dir/data.bin");
  // Both ends of the range are included, so 3000-3002 asks for three bytes, exactly the marker.
  // The server answers 206 for partial content.
  range->SetRequestHeader("Range", "bytes=3000-3002");
  Run(range);
  EXPECT_EQ(range->responseCode(), 206);
  EXPECT_EQ(range->text(), "END");
  std::vector<std::uint8_t> taken;
  // Hands out only what arrived since the last call, so the second call has nothing to give.
  // Reading text() before did not use the bytes up.
  EXPECT_EQ(range->TakeNewBytes(taken), 3u);
  EXPECT_EQ(range->TakeNewBytes(taken), 0u);

  auto missing = Run(WebRequest::Get(server.base() + "missing.txt"));
  // A 404 is a complete answer from the server, so it is an HTTP error with a status and not a
  // network error.
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_FALSE(missing->isNetworkError());
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_FALSE(missing->error().empty());
}

TEST_F(WebRequestTest, RefusedConnectionAndAbort) {
  int port;
  {
    testing_http::TestHttpServer server(dir_);
    // The port is kept while the server ends with this block. Nothing should listen there
    // afterwards, so the connection is refused.
    port = server.port();
  }
  auto r = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x"));
  EXPECT_TRUE(r->isNetworkError());

  auto never = WebRequest::Get("http://127.0.0.1:1/x");
  // Aborted before it was ever sent, the request is done at once and needs no Wait().
  never->Abort();
  EXPECT_TRUE(never->IsDone());
  EXPECT_EQ(never->result(), WebRequest::Result::Aborted);
}

TEST_F(WebRequestTest, ARelativePathIsReadFromTheWorkingFolder) {
  const fs::path local = fs::current_path() / ("web_request_rel_" + std::to_string(::getpid()));
  fs::create_directories(local);
  Write(local / "x.txt", "here");
  // Only the folder's own name is passed, so the file can be found only from the working folder.
  auto r = Run(WebRequest::Get((local.filename() / "x.txt").string()));
  EXPECT_EQ(r->result(), WebRequest::Result::Success) << r->error();
  EXPECT_EQ(r->text(), "here");
  // No such file is made: turning a relative path into a URL depends on the working folder alone.
  EXPECT_EQ(engine::ToRequestUrl("a b/c.txt"),
            engine::ToRequestUrl((fs::current_path() / "a b/c.txt").string()));
  fs::remove_all(local);
}

TEST_F(WebRequestTest, ABodyBeyondItsLimitIsStoppedAsItArrives) {
  testing_http::TestHttpServer server(dir_);
  server.SetMode("/endless", testing_http::TestHttpServer::Mode::Endless);
  Write(dir_ / "endless", "");
  // The limit itself is still allowed: for a body of 3003 bytes, 3003 passes and 3002 fails. The
  // endless case announces no length, so it can only be caught by counting what arrives.
  struct Case {
    const char* what;
    std::string url;
    std::uint64_t limit;
    bool ok;
  } cases[] = {
      {"announced length over the limit", server.base() + "sub%20dir/data.bin", 3002, false},
      {"announced length at the limit", server.base() + "sub%20dir/data.bin", 3003, true},
      {"no length, never ends", server.base() + "endless", 100000, false},
      {"a file over the limit", (dir_ / "sub dir" / "data.bin").string(), 100, false},
  };
  for (const auto& c : cases) {
    auto r = WebRequest::Get(c.url);
    r->SetMaxBytes(c.limit);
    Run(r);
    EXPECT_EQ(r->result() == WebRequest::Result::Success, c.ok) << c.what << ": " << r->error();
    // Holds for the refused bodies too, so a piece that would cross the limit must not be counted
    // as downloaded.
    EXPECT_LE(r->downloadedBytes(), c.limit) << c.what;
    if (!c.ok) EXPECT_TRUE(r->isNetworkError()) << c.what;
  }
}

TEST_F(WebRequestTest, StalledAndCrawlingServersAreGivenUpOn) {
  testing_http::TestHttpServer server(dir_);
  server.SetMode("/stall", testing_http::TestHttpServer::Mode::StallAfterHeaders);
  server.SetMode("/crawl", testing_http::TestHttpServer::Mode::Trickle);
  Write(dir_ / "stall", std::string(100, 's'));
  Write(dir_ / "crawl", std::string(1000, 'c'));

  auto stalled = WebRequest::Get(server.base() + "stall");
  // Set per request. When no body byte arrives the speed floor ends the request, well before Run()
  // would give up waiting.
  stalled->SetLowSpeedLimit(1, 1);
  Run(stalled);
  EXPECT_TRUE(stalled->isNetworkError()) << stalled->error();

  // Twenty bytes a second passes the speed floor but not the overall limit.
  auto crawling = WebRequest::Get(server.base() + "crawl");
  crawling->SetLowSpeedLimit(1, 1);
  // At 20 bytes a second the 1000 bytes would take 50 seconds, so only this overall limit can end
  // the request in time.
  crawling->SetTimeout(std::chrono::milliseconds(1500));
  const auto start = std::chrono::steady_clock::now();
  Run(crawling);
  EXPECT_TRUE(crawling->isNetworkError()) << crawling->error();
  // The bound leaves slack over the 1.5 second limit but stays under Run()'s ten seconds, so it
  // shows that the request gave up by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

// TakeBytes() hands the whole body to the caller and leaves the request empty, so a second call
// yields nothing.
TEST_F(WebRequestTest, TheBodyIsTakenOnceWhenDone) {
  auto r = Run(WebRequest::Get((dir_ / "sub dir" / "data.bin").string()));
  auto body = r->TakeBytes();
  EXPECT_EQ(body.size(), 3003u);
  EXPECT_TRUE(r->TakeBytes().empty());
}

}  // namespace
