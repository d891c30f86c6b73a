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
    dir_ = fs::temp_directory_path() / ("web_request_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sub dir");
    Write(dir_ / "hello.txt", "\xEF\xBB\xBFhello");
    Write(dir_ / "sub dir" / "data.bin", std::string(3000, 'x') + "END");
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void Write(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
  }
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
  EXPECT_EQ(a->text(), "hello");
  EXPECT_EQ(a->bytes().size(), 8u);

  auto b = Run(WebRequest::Get(engine::ToRequestUrl((dir_ / "sub dir" / "data.bin").string())));
  EXPECT_EQ(b->result(), WebRequest::Result::Success) << b->error();
  EXPECT_EQ(b->bytes().size(), 3003u);
}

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
  EXPECT_EQ(head->GetResponseHeader("content-length"), "3003");
  EXPECT_TRUE(head->bytes().empty());

  auto range = WebRequest::Get(server.base() + "sub%20dir/data.bin");
  range->SetRequestHeader("Range", "bytes=3000-3002");
  Run(range);
  EXPECT_EQ(range->responseCode(), 206);
  EXPECT_EQ(range->text(), "END");
  std::vector<std::uint8_t> taken;
  EXPECT_EQ(range->TakeNewBytes(taken), 3u);
  EXPECT_EQ(range->TakeNewBytes(taken), 0u);

  auto missing = Run(WebRequest::Get(server.base() + "missing.txt"));
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_FALSE(missing->isNetworkError());
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_FALSE(missing->error().empty());
}

TEST_F(WebRequestTest, RefusedConnectionAndAbort) {
  int port;
  {
    testing_http::TestHttpServer server(dir_);
    port = server.port();
  }
  auto r = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/x"));
  EXPECT_TRUE(r->isNetworkError());

  auto never = WebRequest::Get("http://127.0.0.1:1/x");
  never->Abort();
  EXPECT_TRUE(never->IsDone());
  EXPECT_EQ(never->result(), WebRequest::Result::Aborted);
}

}  // namespace
