#include "app/bot/Presses.h"

namespace app::bot {
namespace {

// What comes up over any scene: the privacy panel of a first start (accepted) and the closable
// ad cards (closed). Anything else is left to the scene's driver.
class FirstStartDriver : public SceneDriver {
 public:
  void act(BotContext& bot) override {
    if (pressIn(bot, "PrivacyPanel", "BtnOK")) return;
    for (const char* card : kClosableCards)
      if (pressIn(bot, card, "BtnClose")) return;
  }

 private:
  static constexpr const char* kClosableCards[] = {"InterstitialAd"};
};

}  // namespace

void registerFirstStartDriver() {
  registerPageDriver([] { return std::make_unique<FirstStartDriver>(); });
}

}  // namespace app::bot
