#include "app/bot/SceneDriver.h"

namespace app::bot {
namespace {

// The loading scene moves on by itself; a player only waits.
class LoadingDriver : public SceneDriver {
 public:
  void act(BotContext&) override {}
};

}  // namespace

void registerLoadingDriver() {
  registerSceneDriver(0, [] { return std::make_unique<LoadingDriver>(); });
}

}  // namespace app::bot
