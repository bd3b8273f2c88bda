#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ServerThread.h"

namespace testsupport {

// A loopback stand-in for the publisher's analytics server. It records every request as it
// arrives (path, content type, form fields, the JSON of the "data" field) and answers as its mode
// says: well, with a code other than 0, with text that is not JSON, with status 500, not before
// the client gave up, or by dropping the connection mid-reply.
class AnalyticsServer {
 public:
  enum class Mode { Good, CodeNotZero, Garbage, Status500, Slow, Drop };

  struct Request {
    std::string path, contentType;
    size_t fields = 0;
    nlohmann::ordered_json data;  // discarded when the field is missing or not JSON
  };

  AnalyticsServer() {
    server_.Post(R"(/.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // One request per connection: a client left open must not hold the server's stop.
    server_.set_keep_alive_max_count(1);
    running_ = std::make_unique<ServerThread>(server_);
  }
  ~AnalyticsServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    running_->stop();
  }
  AnalyticsServer(const AnalyticsServer&) = delete;
  AnalyticsServer& operator=(const AnalyticsServer&) = delete;

  std::string url() const { return running_->url("/"); }

  // Leaving the slow mode lets the held replies go.
  void setMode(Mode mode) {
    {
      std::lock_guard lock(mutex_);
      mode_ = mode;
    }
    wake_.notify_all();
  }
  // What a good login reply carries.
  void setLoginReply(int uid, nlohmann::json appData) {
    std::lock_guard lock(mutex_);
    uid_ = uid;
    appData_ = std::move(appData);
  }

  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Request> requests(std::string_view path) const {
    std::vector<Request> out;
    for (auto& r : requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

 private:
  void answer(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    requests_.push_back(
        {req.path, req.get_header_value("Content-Type"), req.params.size(),
         nlohmann::ordered_json::parse(req.get_param_value("data"), nullptr, false)});
    const bool login = req.path == "/as/login/v2";
    switch (mode_) {
      case Mode::Good: {
        nlohmann::json reply = {{"code", 0}};
        if (login) reply.update({{"data", {{"uid", uid_}}}, {"app_data", appData_}});
        return res.set_content(reply.dump(), "application/json");
      }
      case Mode::CodeNotZero:
        return res.set_content(R"({"code":1,"msg":"busy"})", "application/json");
      case Mode::Garbage:
        return res.set_content("<html>not json", "text/html");
      case Mode::Status500:
        res.status = 500;
        return res.set_content(R"({"code":0})", "application/json");
      case Mode::Slow:
        wake_.wait_for(lock, std::chrono::seconds(10),
                       [this] { return stopping_ || mode_ != Mode::Slow; });
        return res.set_content(R"({"code":0})", "application/json");
      case Mode::Drop:
        // Promises a body, then gives up on the connection.
        res.set_content_provider(64, "application/json",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
  }

  httplib::Server server_;
  std::unique_ptr<ServerThread> running_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Mode mode_ = Mode::Good;
  int uid_ = 4242;
  nlohmann::json appData_ = nlohmann::json::object();
  std::vector<Request> requests_;
};

}  // namespace testsupport
