/*
 * Runs HTTP requests side by side on one curl multi handle, without blocking the caller. send()
 * builds a Transfer and puts it in transfers_, where it stays until step() delivers its completion
 * or finds its owner gone. step() drives everything: it drops and cancels transfers, lets curl
 * move data, settles those curl reports as done, then runs the progress and completion callbacks.
 * Callbacks therefore run only inside step() or waitAll(), and nothing advances unless one of them
 * is called.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// The static makes curl_global_init run once per process, however many clients are created; its
// result is kept, so a failure is logged again for each later client.
void ensureCurlGlobal() {
  static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!ready) logError("http: curl_global_init failed");
}

// Groups curl's codes into the categories callers see; codes not listed here, such as TLS errors,
// count as Transport. finish() asks only after checking for reasons recorded by onWrite.
HttpFailure failureOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpFailure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpFailure::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpFailure::Dns;
    case CURLE_COULDNT_CONNECT:
      return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::Timeout;
    case CURLE_WRITE_ERROR:
      return HttpFailure::File;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpFailure::TooLarge;
    default:
      return HttpFailure::Transport;
  }
}

// Query strings may carry tokens; logs show only scheme, host and path.
std::string_view withoutQuery(std::string_view url) {
  return url.substr(0, url.find_first_of("?#"));
}

// A form fixes the content type and overrides r.contentType. The type is sent for POST only, and
// the request's own headers follow it.
std::vector<std::string> headerLinesOf(const HttpRequest& r) {
  std::vector<std::string> lines;
  std::string type = !r.form.empty() ? "application/x-www-form-urlencoded" : r.contentType;
  if (r.method == HttpMethod::Post && !type.empty()) lines.push_back("Content-Type: " + type);
  for (const auto& [name, value] : r.headers) lines.push_back(name + ": " + value);
  return lines;
}

const char* methodName(HttpMethod m) {
  return m == HttpMethod::Get ? "GET" : "POST";
}

// A throwing callback is logged; the other requests of the step are still delivered.
template <class F, class Arg>
void deliver(const F& callback, const Arg& arg, const HttpRequest& r, const char* what) {
  try {
    callback(arg);
  } catch (const std::exception& e) {
    logError("http: the {} callback of {} {} threw: {}", what, methodName(r.method),
             withoutQuery(r.url), e.what());
  }
}

}  // namespace

const char* httpFailureName(HttpFailure f) {
  // Indexed by the enum value, so the order must match HttpFailure; a new enumerator needs its
  // name here, or the lookup reads past the end.
  static constexpr const char* kNames[] = {"none",      "invalid request", "dns",         "connect",
                                           "timeout",   "transport",       "http status", "file",
                                           "too large", "cancelled"};
  return kNames[static_cast<int>(f)];
}

// One request from send() to its completion. curl holds raw pointers to this object, its error
// buffer, its post body and its header list, so it lives on the heap, where changes to the map do
// not move it, and must outlive the easy handle.
struct HttpClient::Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  HttpCompletion done;
  HttpProgressCallback onProgress;
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;
  AtomicFile file;
  std::string fileError;
  std::string writeError;  // what stopped the body in the write callback
  uint64_t maxBody = 0;
  uint64_t bodyBytes = 0;
  HttpProgress progress;
  bool progressChanged = false;
  bool cancelRequested = false;
  bool finished = false;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The handle leaves the multi handle before it is cleaned up, as curl requires. The header list
  // is freed last, because curl uses it without copying.
  ~Transfer() {
    if (easy) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
  }

  // Marks the transfer finished without calling anyone; the completion gets this response from the
  // next deliverFinished(). The partial body is dropped, while a status already read stays in the
  // response.
  void fail(HttpFailure f, std::string why) {
    finished = true;
    response.failure = f;
    response.error = std::move(why);
    response.body.clear();
    file.abort();
    logWarn("http: {} {} failed ({}): {}", methodName(request.method), withoutQuery(request.url),
            httpFailureName(f), response.error);
  }

  // Returning anything but n makes curl stop with a write error; nothing may throw through curl.
  static size_t onWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // Counted before anything is stored, so a chunk that crosses the limit is refused whole: with
    // a limit of 10 and two chunks of 6, the second brings the count to 12 and stops the transfer.
    // This also catches bodies that declared no length.
    t->bodyBytes += n;
    if (t->bodyBytes > t->maxBody) {
      t->writeError = fmt::format("the body is larger than {} bytes", t->maxBody);
      return 0;
    }
    if (t->file.isOpen()) {
      t->fileError = t->file.write({data, n});
      return t->fileError.empty() ? n : 0;
    }
    try {
      t->response.body.append(data, n);
    } catch (const std::exception& e) {
      t->writeError = fmt::format("cannot keep the body: {}", e.what());
      return 0;
    }
    return n;
  }

  // curl calls this often, even when nothing moved, so only a real change sets the flag. The user
  // callback is left to deliverProgress(), outside curl's own call. The total is 0 while the
  // length is unknown, and returning 0 lets the transfer go on.
  static int onProgressInfo(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    HttpProgress p{static_cast<uint64_t>(now), static_cast<uint64_t>(total)};
    if (p.received != t->progress.received || p.total != t->progress.total) {
      t->progress = p;
      t->progressChanged = true;
    }
    return 0;
  }
};

HttpClient::HttpClient() {
  ensureCurlGlobal();
  const int64_t limit = settings().getInt("net.max_body_bytes", kDefaultMaxBodyBytes);
  // A zero or negative setting becomes 0, which setMaxBodyBytes refuses with a warning, keeping
  // the limit already in place. Without this step a negative number would turn into a huge
  // unsigned limit.
  setMaxBodyBytes(limit > 0 ? static_cast<uint64_t>(limit) : 0);
  multi_ = curl_multi_init();
  if (!multi_) logError("http: curl_multi_init failed; every request will fail");
}

HttpClient::~HttpClient() {
  // Transfers go first, because their destructors detach their handles from multi_. Requests still
  // pending end without a completion call.
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::setDefaultTimeout(double seconds) {
  if (seconds > 0)
    defaultTimeout_ = seconds;
  else
    logWarn("http: ignoring default timeout {} s; it stays {} s", seconds, defaultTimeout_);
}

void HttpClient::setMaxBodyBytes(uint64_t bytes) {
  if (bytes > 0)
    maxBodyBytes_ = bytes;
  else
    logWarn("http: ignoring body limit {} bytes; it stays {} bytes", bytes, maxBodyBytes_);
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCompletion done,
                               HttpProgressCallback progress) {
  auto owned = std::make_unique<Transfer>();
  Transfer& t = *owned;
  t.id = nextId_++;
  t.request = std::move(request);
  t.done = std::move(done);
  t.onProgress = std::move(progress);
  t.multi = static_cast<CURLM*>(multi_);
  // Stored before any check, so a request that fails right here still has an id and gets its
  // completion from the next step(), never from within send().
  transfers_.emplace(t.id, std::move(owned));

  const HttpRequest& r = t.request;
  if (r.url.empty()) {
    t.fail(HttpFailure::InvalidRequest, "empty URL");
    return t.id;
  }
  std::vector<std::string> headerLines = headerLinesOf(r);
  for (const std::string& line : headerLines) {
    // A line break would let a value smuggle in headers of its own.
    if (line.find_first_of("\r\n") != std::string::npos) {
      t.fail(HttpFailure::InvalidRequest, "a header contains a line break");
      return t.id;
    }
  }
  if (!t.multi || !(t.easy = curl_easy_init())) {
    t.fail(HttpFailure::Transport, "curl is not available");
    return t.id;
  }
  if (!r.downloadPath.empty()) {
    if (std::string why = t.file.open(r.downloadPath); !why.empty()) {
      t.fail(HttpFailure::File, why);
      return t.id;
    }
  }
  // Zero or a negative value in the request means "use the client's default", for the timeout and
  // the body limit alike.
  double timeout = r.timeoutSeconds > 0 ? r.timeoutSeconds : defaultTimeout_;
  t.maxBody = r.maxBodyBytes > 0 ? r.maxBodyBytes : maxBodyBytes_;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  // Lets step() get from a finished curl handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // A declared length over the limit is refused before any of the body arrives.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "casecraft");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgressInfo);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  // Progress is off by default in curl; without this onProgressInfo would not be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  if (r.method == HttpMethod::Post) {
    // Kept in the Transfer because CURLOPT_POSTFIELDS stores only the pointer. The explicit size
    // lets a body contain NUL bytes.
    t.postBody = r.form.empty() ? r.body : encodeForm(r.form);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
  }
  for (const std::string& line : headerLines)
    t.headers = curl_slist_append(t.headers, line.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  if (curl_multi_add_handle(t.multi, e) != CURLM_OK) {
    // The handle never joined the multi handle, so it is released here and cleared to keep the
    // destructor from touching it again.
    curl_easy_cleanup(e);
    t.easy = nullptr;
    t.fail(HttpFailure::Transport, "cannot start the transfer");
  }
  return t.id;
}

HttpRequestId HttpClient::get(const std::string& url, HttpCompletion done) {
  HttpRequest r;
  r.url = url;
  return send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::postForm(const std::string& url, HttpFields fields, HttpCompletion done) {
  HttpRequest r;
  r.url = url;
  r.method = HttpMethod::Post;
  r.form = std::move(fields);
  return send(std::move(r), std::move(done));
}

HttpRequestId HttpClient::download(const std::string& url, const std::string& path,
                                   HttpCompletion done, HttpProgressCallback progress) {
  HttpRequest r;
  r.url = url;
  r.downloadPath = path;
  return send(std::move(r), std::move(done), std::move(progress));
}

bool HttpClient::cancel(HttpRequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end() || it->second->finished) return false;
  // Only a mark: the next step() detaches the handle and reports Cancelled, so this can be called
  // from a callback. False means the id is unknown or its outcome is already settled.
  it->second->cancelRequested = true;
  return true;
}

HttpProgress HttpClient::progress(HttpRequestId id) const {
  auto it = transfers_.find(id);
  return it == transfers_.end() ? HttpProgress{} : it->second->progress;
}

// Includes requests that have already failed or finished but whose completion has not been
// delivered yet.
size_t HttpClient::pending() const {
  return transfers_.size();
}

// Settles a transfer that curl reports as done. The checks go from the most specific reason to the
// most general, and the first one that applies becomes the failure.
void HttpClient::finish(Transfer& t, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
  // Errors recorded by onWrite come before curl's code, which for both would be just a write
  // error.
  if (!t.fileError.empty()) return t.fail(HttpFailure::File, t.fileError);
  if (!t.writeError.empty()) return t.fail(HttpFailure::TooLarge, t.writeError);
  if (code != CURLE_OK) {
    std::string why = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    return t.fail(failureOf(code), why);
  }
  // A 304 or a redirect that could not be followed is no body to use, nor to cache.
  if (t.response.status < 200 || t.response.status >= 300) {
    // Set aside because fail() clears the body.
    std::string body = std::move(t.response.body);
    t.fail(HttpFailure::HttpStatus, fmt::format("HTTP status {}", t.response.status));
    t.response.body = std::move(body);  // error pages often say why
    return;
  }
  // Committed only after the status check, so an error page takes the fail() path and is not
  // committed as the download.
  if (t.file.isOpen()) {
    if (std::string why = t.file.commit(); !why.empty()) return t.fail(HttpFailure::File, why);
  }
  t.finished = true;
}

void HttpClient::step() {
  if (!multi_) return deliverFinished();
  auto* multi = static_cast<CURLM*>(multi_);
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = *it->second;
    // Checked before curl runs, so no more work is done for a request whose owner is gone; erasing
    // it detaches its handle.
    if (!t.request.owner.alive()) {
      it = transfers_.erase(it);  // nobody is left to tell
      continue;
    }
    if (t.cancelRequested && !t.finished) {
      curl_multi_remove_handle(multi, t.easy);
      t.fail(HttpFailure::Cancelled, "cancelled");
    }
    ++it;
  }
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (t && !t->finished) finish(*t, msg->data.result);
  }
  // Progress goes before completions, so a transfer that ends in this step can still report its
  // last progress first.
  deliverProgress();
  deliverFinished();
}

// Several changes within one step lead to a single call with the latest numbers. The ids are
// collected first and looked up again one by one, because a callback may add to the map while this
// loop runs.
void HttpClient::deliverProgress() {
  std::vector<HttpRequestId> ids;
  for (const auto& [id, t] : transfers_)
    if (t->progressChanged && t->onProgress) ids.push_back(id);
  for (HttpRequestId id : ids) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) continue;
    it->second->progressChanged = false;
    HttpProgressCallback cb = it->second->onProgress;  // the callback may cancel or send
    deliver(cb, it->second->progress, it->second->request, "progress");
  }
}

void HttpClient::deliverFinished() {
  std::vector<std::unique_ptr<Transfer>> done;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (it->second->finished) {
      done.push_back(std::move(it->second));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  // Removed from the map first, so completions may start new requests freely.
  for (auto& t : done) {
    // Asked again here, since an earlier completion in this batch may have ended the owner.
    if (t->done && t->request.owner.alive())
      deliver(t->done, t->response, t->request, "completion");
  }
}

bool HttpClient::waitAll(double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    // Runs before the deadline is looked at, so even a timeout of 0 does one step. Completions may
    // send new requests, and those are waited for as well. On false the remaining transfers stay
    // pending.
    step();
    if (transfers_.empty()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Sleeps until there is network activity, but at most 50 ms, so cancellations and vanished
    // owners are noticed soon. With 1200 ms left it waits up to 50, with 30 left up to 30.
    int waitMs = static_cast<int>(std::min<long>(left.count(), 50));
    if (multi_) curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, waitMs, nullptr);
  }
}

// Keys and values are escaped separately, so a '&' or '=' inside them cannot be taken for a
// separator: the pair "a b", "c&d" becomes a%20b=c%26d. The escaped strings belong to curl and go
// back through curl_free.
std::string encodeForm(const HttpFields& fields) {
  std::string out;
  for (const auto& [key, value] : fields) {
    if (!out.empty()) out += '&';
    char* k = curl_easy_escape(nullptr, key.data(), static_cast<int>(key.size()));
    char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    out += fmt::format("{}={}", k ? k : "", v ? v : "");
    curl_free(k);
    curl_free(v);
  }
  return out;
}

}  // namespace engine
