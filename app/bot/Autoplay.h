#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/Hands.h"
#include "app/bot/SceneDriver.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"

namespace app::bot {

// The bot: before each world step it serves the pages that come up over any scene, else the
// active scene's driver, while its hands are idle, and feeds the hands' next frame into the input.
// It counts an order finished when the shop is back after a craft scene, prints a line for each
// and a summary at the end, and asks the world to quit after `orders` orders, or when it has made
// no progress for kStuckSeconds of game time (a failure).
class Autoplay {
 public:
  static constexpr double kStuckSeconds = 180.0;
  static constexpr int kMemoryEvery = 50;
  static constexpr int64_t kSettleFrames = 60;      // the coin burst has landed
  static constexpr int64_t kShotAfterFrames = 150;  // a scene or page settled in its first pose
  static constexpr int kIdleFrames = 5;             // between looks while there is nothing to do

  // With a record path the bot's input is written there as a script for --script.
  Autoplay(engine::World& world, int orders, uint64_t seed,
           std::optional<std::string> record = std::nullopt);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Called once before each world step.
  void beforeStep();
  // The process exit code the run ends with: non-zero when the bot got stuck.
  int exitCode() const { return stuck_ ? 3 : 0; }
  // A moment worth a picture in a window run (a scene settled, a settlement shown), named for the
  // file; asked once a frame.
  std::optional<std::string> shotDue();
  // Prints the summary; called once when the frame loop ends.
  void finish();

 private:
  struct Order {
    std::optional<int> level;  // unknown until the game has read its saves (a developer start)
    int mode = 0;
    int paid = 0;
    int stars = 0;  // as the settlement shows them
  };
  void sceneLoaded(const engine::SceneInfo& scene);
  void recordEvent(const engine::RawInputEvent& e);
  void watchCoins();
  void watchStars();
  void watchOrder();
  void endOrder();
  void checkProgress();
  int photos() const;

  engine::World& world_;
  int goal_;
  engine::Random random_;
  Hands hands_;
  BotContext context_;
  std::vector<std::unique_ptr<SceneDriver>> pages_;
  std::unique_ptr<SceneDriver> driver_;
  int driverScene_ = -2;
  bool reload_ = true;
  engine::HookId sceneHook_ = 0;

  std::optional<Order> order_;
  int64_t shopFrames_ = 0;        // in the shop since the order's customer left
  std::optional<int32_t> level_;  // the level count when no order is being played
  int skipped_ = 0;
  int auctions_ = 0;
  std::optional<int32_t> balance_;
  int64_t totalPaid_ = 0;
  int64_t otherIncome_ = 0;
  int startPhotos_ = 0;
  double lastProgress_ = 0.0;
  bool stuck_ = false;
  bool finished_ = false;
  std::chrono::steady_clock::time_point started_;
  std::ofstream record_;
  int64_t sceneFrames_ = 0;       // since the active scene loaded
  int64_t settlementFrames_ = 0;  // while the settlement page is up
  bool settlementShot_ = false;
};

}  // namespace app::bot
