#pragma once

#include <functional>
#include <string>

#include "engine/net/HttpClient.h"

namespace game {

struct HttpRequestCallBack {
  std::function<void(const std::string& result)> onSuccess;
  std::function<void(const std::string& error)> onFail;
};

// The kit's requests, on the HTTP client of the kit's object: each ends in exactly one of the
// callbacks, on a later frame, through onFail for a timeout or a status outside 2xx too. Without
// the kit's object the request fails at once.
class QxHttpRequest {
 public:
  static void PostRequest(const std::string& url, engine::HttpFields form,
                          HttpRequestCallBack callBack);
};

}  // namespace game
