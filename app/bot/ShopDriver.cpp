#include <array>
#include <string_view>

#include "app/bot/Presses.h"
#include "engine/scene/World.h"

namespace app::bot {
namespace {

// The shop scene 10: its side pages first (closed after a look, the sign-in day claimed, a
// decoration bought now and then), then the order at the counter: the auction offer, the VIP
// offer, the reaction bubbles of a customer leaving, the play button.
class ShopDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    if (sidePage(bot) || offers(bot)) return;
    for (const char* bubble : kBubbles)
      if (pressIn(bot, "Expressions", bubble)) return;
    const engine::GameObject* home = activeObject(bot, "HomePageCanvas");
    if (!home || !activeObject(bot, "PlayButton")) return;
    for (Visit& v : visits_) {
      if (v.done) continue;
      v.done = true;
      if (bot.oneIn(v.oneIn) && pressIn(bot, home, v.button)) return;
    }
    pressIn(bot, home, "PlayButton");
  }

 private:
  struct Visit {
    const char* button;
    int oneIn;
    bool done = false;
  };
  static constexpr int kLookFrames = 40;
  static constexpr const char* kBubbles[] = {"Love", "Happy", "Surprised"};
  static constexpr const char* kClosedPages[] = {"SetUpCanvas", "PhotoDetailCanvas",
                                                 "NewPhotoCanvas", "PhotoCanvas"};

  bool sidePage(BotContext& bot) {
    if (pressIn(bot, "RewardCanvas", "okButton")) return true;
    if (const engine::GameObject* sign = activeObject(bot, "SignCanvas")) {
      if (!claimed_ && (claimed_ = pressIn(bot, sign, "receiveButton"))) return true;
      return look(bot) || pressIn(bot, sign, "offButton");
    }
    if (const engine::GameObject* change = activeObject(bot, "ChangeCanvas")) {
      if (!bought_ && (bought_ = true) && pressIn(bot, change, "randomButton")) return true;
      return look(bot) || pressIn(bot, change, "offButton");
    }
    if (const engine::GameObject* eggs = activeObject(bot, "TreasureCanvas"))
      return look(bot) || pressIn(bot, eggs, "abandonButton") || pressIn(bot, eggs, "offButton");
    for (const char* name : kClosedPages)
      if (const engine::GameObject* page = activeObject(bot, name))
        return look(bot) || pressIn(bot, page, "offButton");
    looked_ = 0;
    return false;
  }

  // Gives an open page a moment before it is closed.
  bool look(BotContext& bot) {
    if (looked_++ >= kLookFrames) return false;
    bot.hands.wait(1);
    return true;
  }

  bool offers(BotContext& bot) {
    if (const engine::GameObject* auction = activeObject(bot, "OrderCanvas"))
      return pressIn(bot, auction, bot.oneIn(3) ? "SkipButton" : "AcceptButton");
    if (const engine::GameObject* vip = activeObject(bot, "VIPObject"))
      return pressIn(bot, vip, bot.oneIn(4) ? "VipSkip" : "VipAccept");
    return false;
  }

  bool claimed_ = false, bought_ = false;
  int looked_ = 0;
  std::array<Visit, 3> visits_{{{"SignButton", 6}, {"PhotoButton", 8}, {"ChangeButton", 10}}};
};

}  // namespace

void registerShopDriver() {
  registerSceneDriver(10, [] { return std::make_unique<ShopDriver>(); });
}

}  // namespace app::bot
