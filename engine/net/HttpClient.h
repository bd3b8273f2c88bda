#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Lifetime.h"

namespace engine {

enum class HttpMethod { Get, Post };

// Why a request did not succeed; None means a 2xx reply arrived in full.
enum class HttpFailure {
  None,
  InvalidRequest,  // bad URL, unusable download path
  Dns,             // host name did not resolve
  Connect,         // connection refused or unreachable
  Timeout,
  Transport,   // TLS, protocol or other transfer error
  HttpStatus,  // the server answered anything but 2xx (the body is still delivered)
  File,        // the download could not be written
  TooLarge,    // the body, as decoded, passed the request's limit
  Cancelled,
};
const char* httpFailureName(HttpFailure f);

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string url;
  HttpMethod method = HttpMethod::Get;
  HttpFields headers;         // a line break in a name or value fails the request
  std::string body;           // raw POST body ...
  std::string contentType;    // ... and its type (empty: curl's default)
  HttpFields form;            // when set, the POST body is these fields, URL-encoded
  std::string downloadPath;   // empty: the body is kept in memory
  double timeoutSeconds = 0;  // 0: the client's default
  uint64_t maxBodyBytes = 0;  // 0: the client's limit
  LifetimeRef owner;  // callbacks are dropped (and the transfer stopped) once the owner is gone
};

struct HttpResponse {
  long status = 0;    // HTTP status; 0 when no reply arrived
  std::string body;   // empty for downloads to a file
  std::string error;  // empty on success, else what failed and why
  HttpFailure failure = HttpFailure::None;
  bool ok() const { return failure == HttpFailure::None; }
};

struct HttpProgress {
  uint64_t received = 0;
  uint64_t total = 0;  // 0 while unknown
};

using HttpRequestId = uint64_t;
using HttpCompletion = std::function<void(const HttpResponse&)>;
using HttpProgressCallback = std::function<void(const HttpProgress&)>;

// Requests over the curl multi interface, driven by step() once per frame on the main thread.
// step() never blocks; callbacks (progress, then completion) run only inside step(), so a request
// started, failed or cancelled during a frame reports on a later step. Every request has a
// timeout and a limit on its decoded body (setting "net.max_body_bytes"). Downloads to a file are
// written atomically: a temporary file renamed into place only when the whole body arrived with a
// 2xx status. No exception of a callback escapes step(): it is logged, and a failing transfer ends
// through its failure path.
class HttpClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 15.0;
  // Room for the largest download the game makes, a content bundle, a few times over.
  static constexpr uint64_t kDefaultMaxBodyBytes = 16ull << 20;

  HttpClient();
  ~HttpClient();  // stops every transfer; their callbacks are not called
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void setDefaultTimeout(double seconds);
  double defaultTimeout() const { return defaultTimeout_; }
  void setMaxBodyBytes(uint64_t bytes);
  uint64_t maxBodyBytes() const { return maxBodyBytes_; }

  HttpRequestId send(HttpRequest request, HttpCompletion done, HttpProgressCallback progress = {});
  HttpRequestId get(const std::string& url, HttpCompletion done);
  HttpRequestId postForm(const std::string& url, HttpFields fields, HttpCompletion done);
  HttpRequestId download(const std::string& url, const std::string& path, HttpCompletion done,
                         HttpProgressCallback progress = {});

  // The request ends with HttpFailure::Cancelled on the next step(); false for unknown ids.
  bool cancel(HttpRequestId id);
  HttpProgress progress(HttpRequestId id) const;
  size_t pending() const;

  void step();
  // For tools and tests: steps (waiting on the sockets in between) until nothing is pending or the
  // time is up; true when everything finished.
  bool waitAll(double timeoutSeconds);

 private:
  struct Transfer;
  void finish(Transfer& t, int curlCode);
  void deliverProgress();
  void deliverFinished();

  void* multi_ = nullptr;
  double defaultTimeout_ = kDefaultTimeoutSeconds;
  uint64_t maxBodyBytes_ = kDefaultMaxBodyBytes;
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

// "a=1&b=x%20y" from fields; keys and values are percent-encoded.
std::string encodeForm(const HttpFields& fields);

}  // namespace engine
