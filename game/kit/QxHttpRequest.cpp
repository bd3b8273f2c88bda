/*
 * Posts a form through the kit object's HTTP client, logs the outcome and passes the reply or
 * error text to the caller's callbacks, either of which may be empty.
 */
#include "game/kit/QxHttpRequest.h"

#include <utility>

#include "game/kit/QxUtils.h"

namespace game {
namespace {

// The server's replies are small JSON texts; a longer one is refused, not kept.
constexpr size_t kMaxReplyBytes = 1 << 20;

void failed(const std::string& url, const std::string& error, const HttpRequestCallBack& callBack) {
  QxUtils::showLog("PostRequest #url=" + url + " #erro:" + error, QxLogType::Error);
  if (callBack.onFail) callBack.onFail(error);
}

}  // namespace

void QxHttpRequest::PostRequest(const std::string& url, engine::HttpFields form,
                                HttpRequestCallBack callBack) {
  QxUtils* kit = QxUtils::instance.get();
  engine::HttpClient* http = kit ? kit->http() : nullptr;
  // This failure is reported before PostRequest returns, so callers must have their state set
  // before the call.
  if (!http) return failed(url, "the kit has not started; nothing is sent", callBack);
  engine::HttpRequest request;
  request.url = url;
  request.method = engine::HttpMethod::Post;
  request.form = std::move(form);
  request.maxBodyBytes = kMaxReplyBytes;
  request.owner = kit->life();
  http->send(std::move(request), [url, callBack, owner = engine::Ref<QxUtils>(kit)](
                                     const engine::HttpResponse& response) {
    // Checked first because the answer may arrive while the kit is shutting down; it is then
    // dropped and neither callback runs.
    if (!owner || owner->closing()) return;
    if (!response.ok()) return failed(url, response.error, callBack);
    QxUtils::showLog("PostRequest success result:" + response.body);
    if (callBack.onSuccess) callBack.onSuccess(response.body);
  });
}

}  // namespace game
