#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/Hands.h"

namespace engine {
class Random;
class World;
}  // namespace engine

namespace app::bot {

struct BotContext {
  engine::World& world;
  Hands& hands;
  engine::Random&
      random;     // the bot's own, seeded from --seed: its choices never draw from the game's
  int order = 0;  // orders finished so far
  std::string lastTried;  // what the drivers last pressed, for the stuck report
  int coinsSpent = 0;     // what the bot's purchases took from the balance

  // Notes what is pressed and taps it.
  void press(glm::vec2 at, std::string what);
  // One chance in `n` (n <= 1: always).
  bool oneIn(int n);
  // An index below `count` (above 0), drawn at random.
  size_t pickIndex(size_t count);
};

// One scene's player. act() is called once a frame while the hands are idle; it reads the scene
// (objects, their activity, the managers' public state — reading is allowed, acting only through
// the hands) and queues the next gesture, or does nothing this frame.
class SceneDriver {
 public:
  virtual ~SceneDriver() = default;
  virtual void act(BotContext& bot) = 0;
};

// A driver for a scene build index, made fresh each time that scene loads.
void registerSceneDriver(int buildIndex, std::function<std::unique_ptr<SceneDriver>()> make);
bool hasSceneDriver(int buildIndex);
// A new driver for the scene, none when no driver is registered for it.
std::unique_ptr<SceneDriver> makeSceneDriver(int buildIndex);
// Registers every driver the bot has; idempotent.
void registerSceneDrivers();

// Pages that come up over any scene (the privacy panel, ad cards, the settlement) have drivers
// of their own, made fresh with each scene's driver and served before it.
void registerPageDriver(std::function<std::unique_ptr<SceneDriver>()> make);
std::vector<std::unique_ptr<SceneDriver>> makePageDrivers();

}  // namespace app::bot
