/*
 * Holds the registries that map scene build indices to driver factories and list the page driver
 * factories, plus the small BotContext helpers drivers act through. registerSceneDrivers() has to
 * run before the lookups, since it fills both registries. The make functions then build new
 * drivers on each call, so a driver's state lasts no longer than the object the caller owns.
 */
#include "app/bot/SceneDriver.h"

#include <map>

#include "engine/platform/Random.h"

namespace app::bot {

void registerLoadingDriver();
void registerFirstStartDriver();
void registerSettlementDriver();
void registerSelectPageDriver();
void registerShopDriver();
void registerPaintDriver();
void registerAuctionDriver();
void registerBingXiDriver();
void registerPaopaoDriver();
void registerMobanDriver();
void registerShuicaiDriver();
void registerYetiDriver();
void registerCleaningDrivers();

namespace {

using Make = std::function<std::unique_ptr<SceneDriver>()>;

// The table is built on first use, so it exists whenever a registration reaches it.
std::map<int, Make>& drivers() {
  static std::map<int, Make> table;
  return table;
}

std::vector<Make>& pageDrivers() {
  static std::vector<Make> list;
  return list;
}

}  // namespace

void BotContext::press(glm::vec2 at, std::string what) {
  lastTried = std::move(what);
  hands.tap(at);
}

bool BotContext::oneIn(int n) {
  // For n of 1 or less the answer comes without drawing from the random sequence.
  return n <= 1 || random.range(0, n) == 0;
}

size_t BotContext::pickIndex(size_t count) {
  return static_cast<size_t>(random.range(0, static_cast<int32_t>(count)));
}

void registerPageDriver(std::function<std::unique_ptr<SceneDriver>()> make) {
  pageDrivers().push_back(std::move(make));
}

std::vector<std::unique_ptr<SceneDriver>> makePageDrivers() {
  std::vector<std::unique_ptr<SceneDriver>> made;
  for (const Make& make : pageDrivers()) made.push_back(make());
  return made;
}

void registerSceneDriver(int buildIndex, std::function<std::unique_ptr<SceneDriver>()> make) {
  // A second registration for an index replaces the first, while page drivers pile up in order.
  drivers()[buildIndex] = std::move(make);
}

bool hasSceneDriver(int buildIndex) {
  return drivers().count(buildIndex) > 0;
}

std::unique_ptr<SceneDriver> makeSceneDriver(int buildIndex) {
  // Uses find() because operator[] would insert an empty factory, which hasSceneDriver() would
  // then count as a driver.
  auto it = drivers().find(buildIndex);
  return it == drivers().end() ? nullptr : it->second();
}

void registerSceneDrivers() {
  // The static initialiser runs the list once; repeating it would add the page drivers a second
  // time.
  static const bool once = [] {
    registerFirstStartDriver();
    registerSettlementDriver();
    registerSelectPageDriver();
    registerLoadingDriver();
    registerShopDriver();
    registerPaintDriver();
    registerAuctionDriver();
    registerBingXiDriver();
    registerPaopaoDriver();
    registerMobanDriver();
    registerShuicaiDriver();
    registerYetiDriver();
    registerCleaningDrivers();
    return true;
  }();
  (void)once;
}

}  // namespace app::bot
