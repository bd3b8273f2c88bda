/*
 * Runs the HTTP client against a real server on the loopback interface, which answers from its own
 * thread while the test thread drives the client. Requests are queued first, then waitAll or step
 * moves them forward and runs their callbacks, so assertions on a response belong after that call.
 * Outcome records the reply and how often the callback ran, because exactly one call, or none once
 * the owner is gone, is part of what is checked. Download tests also count the files in a
 * temporary folder to show that failures leave nothing behind.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/ServerThread.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// 204800 bytes, used both by the "/big" route and by the expectations; the disk-full test sets its
// file size limit to a quarter of it.
const std::string kBigBody(200 * 1024, 'z');

// A loopback server with a few fixed routes; "/slow" holds its reply until the test ends.
class LoopbackServer {
 public:
  // Routes are registered before the server thread starts, so no request can arrive while the
  // table is still being built.
  LoopbackServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hi there", "text/plain");
    });
    server_.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Probe"), "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Content type and body come back joined by "|", so one comparison covers both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kBigBody, "application/octet-stream");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // The predicate covers spurious wake-ups and a release that came before the wait began. The
      // ten-second cap keeps a handler from blocking for good.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/refuse", [](const httplib::Request&, httplib::Response& res) {
      res.status = 400;
      res.set_content("bad request", "text/plain");
    });
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // httplib also calls this handler for other error replies such as the 400 from "/refuse";
      // testing for 404 leaves that route's own body in place.
      if (res.status == 404) res.set_content("no such page", "text/plain");
    });
    running_ = std::make_unique<testsupport::ServerThread>(server_);
  }
  // The slow reply is let go before the server stops.
  ~LoopbackServer() {
    {
      // Setting the flag under the mutex means a handler cannot check it, miss the notification
      // and then go to sleep.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    running_->stop();
  }
  std::string url(const std::string& path) const { return running_->url(path); }

 private:
  httplib::Server server_;
  // Members are destroyed in reverse order, so the mutex and condition variable below would go
  // before this one. The handlers use them, which is why the destructor stops the server
  // explicitly.
  std::unique_ptr<testsupport::ServerThread> running_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

using testsupport::closedPort;

struct Outcome {
  int calls = 0;
  HttpResponse response;
  // The callback holds a pointer to this object, so an Outcome must stay at its address until its
  // request has finished.
  HttpCompletion callback() {
    return [this](const HttpResponse& r) {
      ++calls;
      response = r;
    };
  }
};

class TempDir {
 public:
  // The name depends on the process id alone, so two of these alive at once in one process would
  // share a folder.
  TempDir() : path_(fs::temp_directory_path() / ("cc-http-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Counts top-level entries of any kind, so leftover temporary or partial files show up too.
  size_t count() const { return std::distance(fs::directory_iterator(path_), {}); }

 private:
  fs::path path_;
};

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(HttpClient, GetAndPostDeliverStatusAndBody) {
  LoopbackServer server;
  HttpClient http;
  Outcome hello, header, form, raw;
  http.get(server.url("/hello"), hello.callback());
  HttpRequest withHeader;
  withHeader.url = server.url("/header");
  withHeader.headers = {{"X-Probe", "abc"}};
  http.send(withHeader, header.callback());
  // The key and the values contain characters that would break a form body if sent as they are.
  // The expected text shows "&" in a key as %26 and a space as %20, not "+".
  http.postForm(server.url("/echo"), {{"data", "{\"level\": 3}"}, {"k&y", "a b"}}, form.callback());
  HttpRequest post;
  post.url = server.url("/echo");
  post.method = HttpMethod::Post;
  post.body = "raw bytes";
  post.contentType = "application/json";
  http.send(post, raw.callback());
  // Asserted and not merely expected, since the responses below are filled in only by then.
  ASSERT_TRUE(http.waitAll(10));

  EXPECT_EQ(hello.calls, 1);
  EXPECT_TRUE(hello.response.ok()) << hello.response.error;
  EXPECT_EQ(hello.response.status, 200);
  EXPECT_EQ(hello.response.body, "hi there");
  EXPECT_EQ(header.response.body, "abc");
  EXPECT_EQ(form.response.body,
            "application/x-www-form-urlencoded|data=%7B%22level%22%3A%203%7D&k%26y=a%20b");
  EXPECT_EQ(raw.response.body, "application/json|raw bytes");
  EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpClient, FailuresArriveAsResultsWithReasons) {
  LoopbackServer server;
  HttpClient http;
  // Short enough that "/slow" runs into it long before its handler gives up waiting.
  http.setDefaultTimeout(0.3);
  struct Case {
    std::string what, url;
    HttpFailure failure;
    // Stays 0 where no reply came at all, as opposed to an HTTP error, which keeps its status and
    // body.
    long status;
    std::string body;
    Outcome out;
  } cases[] = {
      {"not found", server.url("/nothing"), HttpFailure::HttpStatus, 404, "no such page", {}},
      {"bad request", server.url("/refuse"), HttpFailure::HttpStatus, 400, "bad request", {}},
      {"timeout", server.url("/slow"), HttpFailure::Timeout, 0, "", {}},
      {"refused",
       "http://127.0.0.1:" + std::to_string(closedPort()) + "/",
       HttpFailure::Connect,
       0,
       "",
       {}},
      {"empty url", "", HttpFailure::InvalidRequest, 0, "", {}},
      {"other scheme", "file:///etc/passwd", HttpFailure::InvalidRequest, 0, "", {}},
  };
  LogCapture log;
  // The callbacks point into `cases`, which must therefore not be moved or copied until waitAll
  // returns.
  for (Case& c : cases) http.get(c.url, c.out.callback());
  // A line break of any kind in a header would start a header of the caller's choosing.
  const char* injections[] = {"a\r\nX-Admin: 1", "a\nX-Admin: 1", "a\rX-Admin: 1"};
  Outcome refusedHeaders[3];
  for (int i = 0; i < 3; ++i) {
    HttpRequest injected;
    // "/header" echoes X-Probe, so if such a request did go out, the failure message would show
    // the reply.
    injected.url = server.url("/header");
    injected.headers = {{"X-Probe", injections[i]}};
    http.send(injected, refusedHeaders[i].callback());
  }
  ASSERT_TRUE(http.waitAll(10));
  for (const Case& c : cases) {
    EXPECT_EQ(c.out.calls, 1) << c.what;
    EXPECT_EQ(c.out.response.failure, c.failure)
        << c.what << ": " << httpFailureName(c.out.response.failure);
    EXPECT_EQ(c.out.response.status, c.status) << c.what;
    EXPECT_EQ(c.out.response.body, c.body) << c.what;
    EXPECT_FALSE(c.out.response.error.empty()) << c.what;
  }
  for (const Outcome& refused : refusedHeaders)
    EXPECT_EQ(refused.response.failure, HttpFailure::InvalidRequest) << refused.response.body;
  EXPECT_TRUE(log.contains("timeout")) << "failures are logged";
}

// An empty URL can be rejected at once, yet its callback still waits for step(). Callers can rely
// on their callback not running inside get(), and the request counts as pending until then.
TEST(HttpClient, CallbacksRunOnlyInsideStep) {
  HttpClient http;
  Outcome out;
  http.get("", out.callback());
  EXPECT_EQ(out.calls, 0);
  EXPECT_EQ(http.pending(), 1u);
  http.step();
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpClient, DownloadsToFileAtomicallyWithProgress) {
  LoopbackServer server;
  HttpClient http;
  TempDir dir;
  std::string target = dir.file("bundle.bin");
  std::vector<HttpProgress> seen;
  Outcome ok, missing, unwritable;
  http.download(server.url("/big"), target, ok.callback(),
                [&](const HttpProgress& p) { seen.push_back(p); });
  http.download(server.url("/nothing"), dir.file("missing.bin"), missing.callback());
  // The parent folders do not exist and are not created by the client, so this has to fail as a
  // file error even though the server's reply is good.
  http.download(server.url("/big"), dir.file("no/such/folder/x.bin"), unwritable.callback());
  ASSERT_TRUE(http.waitAll(10));

  ASSERT_TRUE(ok.response.ok()) << ok.response.error;
  // A download goes to the file alone; the response does not carry a second copy.
  EXPECT_TRUE(ok.response.body.empty());
  EXPECT_EQ(readFile(target), kBigBody);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().received, kBigBody.size());
  // Progress reports a running total, not the size of each piece, so it may never go down.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].received, seen[i - 1].received);

  EXPECT_EQ(missing.response.failure, HttpFailure::HttpStatus);
  EXPECT_EQ(unwritable.response.failure, HttpFailure::File);
  EXPECT_EQ(dir.count(), 1u) << "only the finished download; no partial or temporary files";

  // A failed second download leaves the earlier good file alone.
  http.download(server.url("/nothing"), target, missing.callback());
  ASSERT_TRUE(http.waitAll(10));
  EXPECT_EQ(readFile(target), kBigBody);
}

// The disk fills up while the body arrives: a file failure, not the network's, and no partial
// or temporary file is left.
TEST(HttpClient, WriteFailureDuringADownloadIsAFileFailure) {
  LoopbackServer server;
  HttpClient http;
  TempDir dir;
  Outcome full;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error that the client can report.
  auto* previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, to 51200 bytes. An unprivileged process could not raise the
  // hard limit again afterwards.
  small.rlim_cur = kBigBody.size() / 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  http.download(server.url("/big"), dir.file("full.bin"), full.callback());
  // Kept in a variable because a failing ASSERT returns at once, which would leave the lowered
  // limit and the ignored signal in force for later tests. It is asserted only after both are
  // restored.
  const bool done = http.waitAll(10);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousSignal);
  ASSERT_TRUE(done);
  EXPECT_EQ(full.response.failure, HttpFailure::File)
      << httpFailureName(full.response.failure) << ": " << full.response.error;
  EXPECT_EQ(dir.count(), 0u);
}

TEST(HttpClient, CancelAndOwnerEndStopRequests) {
  LoopbackServer server;
  HttpClient http;
  TempDir dir;
  Outcome cancelled, orphaned;
  HttpRequest r;
  r.url = server.url("/slow");
  // The cancelled request is a download, so the folder count at the end also covers clean-up after
  // a cancel.
  r.downloadPath = dir.file("never.bin");
  HttpRequestId id = http.send(r, cancelled.callback());
  auto owner = std::make_unique<Lifetime>();
  // The request object is reused, and this one must not write to a file. Only the second request
  // gets an owner.
  r.downloadPath.clear();
  r.owner = owner->ref();
  http.send(r, orphaned.callback());
  // One step before cancelling, so that the client has already begun working through the requests.
  http.step();
  EXPECT_TRUE(http.cancel(id));
  // Ending the owner drops the callback altogether, whereas cancel() still delivers one with the
  // Cancelled failure.
  owner.reset();
  ASSERT_TRUE(http.waitAll(10));

  EXPECT_EQ(cancelled.calls, 1);
  EXPECT_EQ(cancelled.response.failure, HttpFailure::Cancelled);
  EXPECT_EQ(orphaned.calls, 0) << "no callback once the owner is gone";
  EXPECT_EQ(dir.count(), 0u);
  EXPECT_FALSE(http.cancel(id)) << "finished requests are unknown";
  EXPECT_FALSE(http.cancel(9999));
}

// The second request is sent from inside the first one's callback, while the client is stepping.
// waitAll must notice it and keep going, or second.calls would still be 0.
TEST(HttpClient, CompletionMayStartTheNextRequest) {
  LoopbackServer server;
  HttpClient http;
  Outcome second;
  http.get(server.url("/hello"),
           [&](const HttpResponse&) { http.get(server.url("/hello"), second.callback()); });
  ASSERT_TRUE(http.waitAll(10));
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.response.body, "hi there");
}
