#include <optional>

#include "app/bot/Presses.h"
#include "engine/scene/World.h"

namespace app::bot {
namespace {

// The settlement page: waits for its coins to land, then collects, or now and then doubles
// them with a video (the page leaves by itself after a doubling).
class SettlementDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    const engine::GameObject* page = activeObject(bot, "SettlementCanvas");
    if (!page) return;
    // Pressed again after another wait should the page still be up.
    const double now = bot.world.time().time;
    if (!since_) since_ = now;
    if (now - *since_ < kLandSeconds) return;
    since_ = now;
    if (bot.oneIn(kDoubleOneIn) && pressIn(bot, page, "DoubleButton")) return;
    pressIn(bot, page, "ReceiveButton");
  }

 private:
  static constexpr double kLandSeconds = 3.4;  // the coin burst lands within about three seconds
  static constexpr int kDoubleOneIn = 4;
  std::optional<double> since_;  // when the page was first seen, or last pressed
};

}  // namespace

void registerSettlementDriver() {
  registerPageDriver([] { return std::make_unique<SettlementDriver>(); });
}

}  // namespace app::bot
