#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

using NativeArg = std::variant<int32_t, float, std::string>;
using NativeArgs = std::vector<NativeArg>;

// The phone's native side: static methods of native classes called by name, and call-backs by
// object and method name with one text. Only the implementation delivers call-backs; nothing
// from outside the process can reach deliver().
class NativeBridge {
 public:
  using Receiver = std::function<void(std::string_view method, std::string_view text)>;

  virtual ~NativeBridge() = default;
  // The method's text result (empty for methods without one), or nullopt when the class or the
  // method could not be reached.
  virtual std::optional<std::string> callStatic(std::string_view className, std::string_view method,
                                                const NativeArgs& args) = 0;

  void setReceiver(std::string object, Receiver receiver);
  // Hands a call-back to the receiver of `object`; false when none is registered.
  bool deliver(std::string_view object, std::string_view method, std::string_view text);

 private:
  std::map<std::string, Receiver, std::less<>> receivers_;
};

// The desktop stand-in: there is no native side. It accepts the publisher's methods without
// effect, answers "getLocalConfig" with no configuration and a rewarded video with a failure
// call-back, and reports any other method as missing.
class DesktopNativeBridge final : public NativeBridge {
 public:
  std::optional<std::string> callStatic(std::string_view className, std::string_view method,
                                        const NativeArgs& args) override;
};

// The process bridge (the desktop stand-in until another is installed); returns the previous one.
NativeBridge& nativeBridge();
std::unique_ptr<NativeBridge> installNativeBridge(std::unique_ptr<NativeBridge> bridge);

// Guarded calls of the publisher's native class: a failure is logged as "JNI Call Error" and the
// kit goes on. CallStatic is true when the call went through.
bool CallStatic(std::string_view method, const NativeArgs& args = {});
std::optional<std::string> CallStaticString(std::string_view method, const NativeArgs& args = {});

}  // namespace game
