#include "app/bot/Presses.h"

namespace app::bot {
namespace {

// The auction, scene 9: hears out a bidder or two, accepts a bid (now and then the best bid by
// video), then takes the extra coins by video now and then, else goes on.
class AuctionDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    struct Choice {
      const char* button;
      int oneIn;  // chance of this one over the next of its stage
    };
    static constexpr Choice kChoices[] = {
        {"nextButton", 2},         {"stage1AcceptButton", 1}, {"optimalButton", 4},
        {"stage3AcceptButton", 1}, {"obtainButton", 4},       {"abandonButton", 1},
    };
    const engine::GameObject* canvas = activeObject(bot, "Canvas");
    if (!canvas) return;
    for (const Choice& c : kChoices)
      if (bot.oneIn(c.oneIn) && pressIn(bot, canvas, c.button)) return;
  }
};

}  // namespace

void registerAuctionDriver() {
  registerSceneDriver(9, [] { return std::make_unique<AuctionDriver>(); });
}

}  // namespace app::bot
