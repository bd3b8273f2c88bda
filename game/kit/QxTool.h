#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

enum class VibrateType { Short = 1, Long = 2 };

// The platform tool of the kit.
class QxTool {
 public:
  using DeviceInfoDone = std::function<void(bool ok, const std::string& text)>;

  virtual ~QxTool() = default;
  virtual void init(const nlohmann::ordered_json& config) = 0;
  virtual void jumpMoreGame() = 0;
  virtual void jumpPravicy() = 0;
  virtual void exitGame() = 0;
  virtual void vibrate(VibrateType type) = 0;
  // Adds what the platform knows of the device to `info`, then calls done.
  virtual void getDeviceInfo(nlohmann::ordered_json& info, const DeviceInfoDone& done) = 0;
  virtual void showQxRealNameAuthPanel() = 0;
};

// The requests both tools share: each logs its line; `native` says whether it also reaches the
// publisher's native side.
class QxToolForwarding : public QxTool {
 public:
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType type) override;
  void showQxRealNameAuthPanel() override;

 protected:
  explicit QxToolForwarding(bool native) : native_(native) {}

 private:
  bool native_;
};

// Android: forwards to the publisher's native side, which has done the server work already.
class QxToolNativeAndroid final : public QxToolForwarding {
 public:
  QxToolNativeAndroid() : QxToolForwarding(true) {}
  void init(const nlohmann::ordered_json& config) override;
  void getDeviceInfo(nlohmann::ordered_json& info, const DeviceInfoDone& done) override;
};

// Every other platform: log lines only; init logs in to the analytics server and signals
// server-init when the login completes.
class QxToolDebug final : public QxToolForwarding {
 public:
  QxToolDebug() : QxToolForwarding(false) {}
  void init(const nlohmann::ordered_json& config) override;
  // No native side to close the app: the game itself ends after the current frame.
  void exitGame() override;
  void getDeviceInfo(nlohmann::ordered_json& info, const DeviceInfoDone& done) override;
};

}  // namespace game
