/*
 * Checks how the client behaves when a reply is too large, when a reply has no usable body, and
 * when a caller's own callback throws. A local server supplies the replies and the client runs on
 * the test thread through waitAll. For downloads the target file already holds known text, so any
 * failure that touches it shows up. The last test covers where the limit comes from: the settings
 * at construction, or a setter that ignores zero.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "tests/support/ServerThread.h"
#include "tests/support/ZeroEntry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t kLimit = 1 << 20;

// The bytes of `zeros` zero bytes, gzip-compressed: about a thousandth of their size.
std::string gzipOfZeros(size_t zeros) {
  // Fixed output space for libarchive. 8 MiB of zeros shrink to roughly 8 KiB, which leaves ample
  // room; writing past the end would be an error, as this buffer does not grow.
  std::string out(64 * 1024, '\0');
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  // The raw format adds no archive headers, so what comes out is a plain gzip stream fit for an
  // HTTP body.
  archive_write_set_format_raw(a);
  archive_write_open_memory(a, out.data(), out.size(), &used);
  testsupport::writeZeroEntry(a, "body", zeros);
  out.resize(used);
  return out;
}

// Replies a hostile or careless server gives.
class HostileServer {
 public:
  HostileServer() {
    server_.Get("/good", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fresh", "application/octet-stream");
    });
    server_.Get("/gzip-bomb", [](const httplib::Request&, httplib::Response& res) {
      // Declares the body as compressed, so a client that decodes it gets 8 MiB from a few KiB on
      // the wire. A limit applied only to the bytes received would not notice.
      res.set_header("Content-Encoding", "gzip");
      res.set_content(gzipOfZeros(8 << 20), "application/octet-stream");
    });
    server_.Get("/too-long", [](const httplib::Request&, httplib::Response& res) {
      // 2097152 bytes sent without compression, the plain counterpart to the route above.
      res.set_content(std::string(2 * kLimit, 'x'), "application/octet-stream");
    });
    server_.Get("/not-modified",
                [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    server_.Get("/moved-nowhere", [](const httplib::Request&, httplib::Response& res) {
      // A redirect without a Location header: there is nowhere to go, so it has to end as a status
      // failure.
      res.status = 302;
      res.set_content("gone", "text/plain");
    });
    running_ = std::make_unique<testsupport::ServerThread>(server_);
  }
  std::string url(const std::string& path) const { return running_->url(path); }

 private:
  httplib::Server server_;
  // Declared after server_, so it is destroyed first, while the server it was built on still
  // exists.
  std::unique_ptr<testsupport::ServerThread> running_;
};

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Folder {
  fs::path path = fs::temp_directory_path() / ("cc-http-limits-" + std::to_string(::getpid()));
  // The path is set by its member initialiser before this body runs.
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  size_t count() const { return std::distance(fs::directory_iterator(path), {}); }
};

}  // namespace

TEST(HttpLimits, BodiesPastTheLimitFailAndCachedFilesStay) {
  HostileServer server;
  HttpClient http;
  http.setMaxBodyBytes(kLimit);
  Folder dir;
  struct Case {
    const char* path;
    bool toFile;
    HttpFailure failure;
    HttpResponse got{};
    int calls = 0;
  } cases[] = {
      {"/gzip-bomb", false, HttpFailure::TooLarge},
      {"/gzip-bomb", true, HttpFailure::TooLarge},
      {"/too-long", false, HttpFailure::TooLarge},
      {"/too-long", true, HttpFailure::TooLarge},
      {"/not-modified", true, HttpFailure::HttpStatus},
      {"/moved-nowhere", true, HttpFailure::HttpStatus},
      {"/moved-nowhere", false, HttpFailure::HttpStatus},
  };
  LogCapture log;
  int n = 0;
  for (Case& c : cases) {
    HttpRequest r;
    r.url = server.url(c.path);
    if (c.toFile) {
      // Only the file cases take a number, so n ends at 4 with cached0 to cached3, each for a
      // single request.
      r.downloadPath = (dir.path / ("cached" + std::to_string(n++))).string();
      // Stands for an earlier good download. Whatever goes wrong with the new one, this text must
      // still be there afterwards.
      std::ofstream(r.downloadPath) << "good";
    }
    // Captures a reference into `cases`, so the array has to stay in place until waitAll is done.
    http.send(r, [&c](const HttpResponse& reply) {
      ++c.calls;
      c.got = reply;
    });
  }
  ASSERT_TRUE(http.waitAll(20));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.toFile ? " to a file" : " in memory"));
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.got.failure, c.failure) << httpFailureName(c.got.failure) << ": " << c.got.error;
    // A failed reply may keep part of its body, but not more than the limit.
    EXPECT_LE(c.got.body.size(), kLimit);
  }
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(contentOf(dir.path / ("cached" + std::to_string(i))), "good") << i;
  EXPECT_EQ(dir.count(), static_cast<size_t>(n)) << "no part file is left behind";
  // Index 6 is the in-memory "/moved-nowhere" case, so reordering the table means changing this
  // number.
  EXPECT_EQ(cases[6].got.status, 302);
  EXPECT_EQ(cases[6].got.body, "gone") << "the reply's body still says why";

  // A body within a request's own limit arrives; the same body past it does not.
  Folder again;
  HttpRequest small;
  small.url = server.url("/good");
  HttpResponse fits, tooBig;
  http.send(small, [&](const HttpResponse& r) { fits = r; });
  // "fresh" is 5 bytes, so 3 is too small. The object is changed while the first request is still
  // pending, and the test relies on that one keeping its former limit.
  small.maxBodyBytes = 3;
  http.send(small, [&](const HttpResponse& r) { tooBig = r; });
  ASSERT_TRUE(http.waitAll(10));
  EXPECT_TRUE(fits.ok()) << fits.error;
  EXPECT_EQ(fits.body, "fresh");
  EXPECT_EQ(tooBig.failure, HttpFailure::TooLarge);
}

TEST(HttpLimits, AThrowingCallbackIsLoggedAndTheOthersStillArrive) {
  HostileServer server;
  HttpClient http;
  int later = 0;
  http.get(server.url("/good"), [](const HttpResponse&) { throw std::runtime_error("boom"); });
  // ok() adds 1 when true, so `later` counts successful replies, not just calls.
  http.get(server.url("/good"), [&](const HttpResponse& r) { later += r.ok(); });
  HttpRequest withProgress;
  withProgress.url = server.url("/good");
  http.send(
      withProgress, [&](const HttpResponse& r) { later += r.ok(); },
      [](const HttpProgress&) { throw std::runtime_error("progress boom"); });
  // Early enough even after the sends, since callbacks run only while the client is being stepped.
  LogCapture log;
  ASSERT_TRUE(http.waitAll(10));
  // Both remaining requests succeed, including the one whose progress callback throws: that
  // exception does not spoil its transfer or its completion.
  EXPECT_EQ(later, 2);
  EXPECT_TRUE(log.contains("threw: boom"));
}

TEST(HttpLimits, TheLimitComesFromTheSettingsAndRefusesNonsense) {
  settings().loadFlags({{"net.max_body_bytes", "12345"}});
  // The client takes the limit from the settings when it is constructed, hence a new one after
  // each change.
  EXPECT_EQ(HttpClient().maxBodyBytes(), 12345u);
  // The settings are shared by the whole process. Loading an empty set drops the override, for the
  // client below as well as for later tests.
  settings().loadFlags({});
  HttpClient http;
  EXPECT_EQ(http.maxBodyBytes(), HttpClient::kDefaultMaxBodyBytes);
  LogCapture log;
  // Zero is refused and logged, and the limit in force stays as it was; it does not mean "no
  // limit".
  http.setMaxBodyBytes(0);
  EXPECT_EQ(http.maxBodyBytes(), HttpClient::kDefaultMaxBodyBytes);
  EXPECT_TRUE(log.contains("ignoring body limit"));
}
