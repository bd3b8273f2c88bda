#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kit/NativeBridge.h"

namespace game {

// Records every call; answers from a table, reports listed methods as missing, or throws.
class FakeNativeBridge final : public NativeBridge {
 public:
  struct Call {
    std::string className, method;
    NativeArgs args;
  };

  std::optional<std::string> callStatic(std::string_view className, std::string_view method,
                                        const NativeArgs& args) override {
    calls.push_back({std::string(className), std::string(method), args});
    if (throws) throw std::runtime_error("native side crashed");
    if (missing.contains(std::string(method))) return std::nullopt;
    auto it = answers.find(std::string(method));
    return it == answers.end() ? std::string() : it->second;
  }

  std::vector<Call> calls;
  std::map<std::string, std::string> answers;
  std::set<std::string> missing;
  bool throws = false;
};

// Installs a fake bridge for the length of a scope.
class ScopedFakeBridge {
 public:
  ScopedFakeBridge() {
    auto fake = std::make_unique<FakeNativeBridge>();
    bridge = fake.get();
    previous_ = installNativeBridge(std::move(fake));
  }
  ~ScopedFakeBridge() { installNativeBridge(std::move(previous_)); }
  FakeNativeBridge* bridge;

 private:
  std::unique_ptr<NativeBridge> previous_;
};

}  // namespace game
