#include "app/bot/Autoplay.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

#include "app/bot/CraftPanels.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "game/core/GameController.h"
#include "game/kit/QxAdManager.h"
#include "game/shop/SettlementAni.h"

namespace app::bot {
namespace {

constexpr int kShopScene = 10, kAuctionScene = 9;
constexpr int kFirstCraftScene = 1, kLastCraftScene = 9;  // the craft scenes, cleaning and auction

bool craftScene(int buildIndex) {
  return buildIndex >= kFirstCraftScene && buildIndex <= kLastCraftScene;
}

game::GameController* game() {
  return game::GameController::HasInstance() && game::GameController::Instance()->IsInitialised()
             ? game::GameController::Instance()
             : nullptr;
}

constexpr double kMegabyte = 1 << 20;

// Resident memory in MB, from /proc/self/statm (its second field, in pages).
double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

// What the memory line says: resident memory, the part of it the allocator has handed out, and
// the content pack's decoded pictures within that, so a reader can tell growth from caching.
std::string memoryFigures() {
  const struct mallinfo2 heap = mallinfo2();
  return fmt::format("rss {:.1f} MB, heap {:.1f} MB, content pictures {:.1f} MB",
                     residentMegabytes(),
                     static_cast<double>(heap.uordblks + heap.hblkhd) / kMegabyte,
                     static_cast<double>(engine::resources().cachedTextureBytes()) / kMegabyte);
}

}  // namespace

Autoplay::Autoplay(engine::World& world, int orders, uint64_t seed,
                   std::optional<std::string> record)
    : world_(world),
      goal_(orders),
      random_(seed),
      context_{.world = world,
               .hands = hands_,
               .random = random_,
               .order = 0,
               .lastTried = {},
               .coinsSpent = 0},
      started_(std::chrono::steady_clock::now()) {
  registerSceneDrivers();
  if (record) {
    record_.open(*record);
    if (!record_) engine::logError("autoplay: cannot write the recording {}", *record);
    hands_.onFeed = [this](const engine::RawInputEvent& e) { recordEvent(e); };
  }
  sceneHook_ = world_.onSceneLoaded([this](const engine::SceneInfo& s) { sceneLoaded(s); });
}

Autoplay::~Autoplay() {
  world_.removeHook(sceneHook_);
}

void Autoplay::recordEvent(const engine::RawInputEvent& e) {
  using T = engine::RawInputEvent::Type;
  // Fed before a step, the event belongs to the frame that step makes.
  const int64_t frame = world_.time().frameCount + 1;
  const char* verb = e.type == T::MouseDown ? "down" : e.type == T::MouseUp ? "up" : "move";
  record_ << frame << ' ' << verb << ' ' << std::lround(e.position.x) << ' '
          << std::lround(e.position.y) << '\n';
}

void Autoplay::sceneLoaded(const engine::SceneInfo& scene) {
  reload_ = true;
  sceneFrames_ = 0;
  settlementShot_ = false;
  lastProgress_ = world_.time().time;
  if (scene.buildIndex == kAuctionScene) ++auctions_;
  if (craftScene(scene.buildIndex) && !order_) {
    const game::GameController* gc = game();
    order_ =
        Order{.level = gc ? std::optional(gc->LevelIndex) : std::nullopt, .mode = scene.buildIndex};
  }
}

void Autoplay::beforeStep() {
  if (finished_ || world_.quitRequested()) return;
  const int scene = world_.activeScene().buildIndex;
  if (reload_ || scene != driverScene_) {
    // A fresh driver for each load: what it remembered belongs to the scene that went.
    driver_ = makeSceneDriver(scene);
    if (!driver_ && craftScene(scene)) driver_ = makeAnyCraftDriver();
    pages_ = makePageDrivers();
    driverScene_ = scene;
    reload_ = false;
  }
  watchCoins();
  watchStars();
  watchOrder();
  checkProgress();
  // A player waits out a video: a tap meanwhile would ask for another one.
  const bool watching =
      game::QxAdManager::HasInstance() && game::QxAdManager::Instance().videoPending();
  for (auto& page : pages_)
    if (hands_.idle() && !watching) page->act(context_);
  if (hands_.idle() && !watching && driver_) driver_->act(context_);
  // Nothing to do: look again in a few frames rather than search the scene every frame.
  if (hands_.idle()) hands_.wait(kIdleFrames);
  hands_.feed(world_.input());
}

void Autoplay::watchCoins() {
  const game::GameController* gc = game();
  if (!gc) return;
  const int32_t now = gc->GoldCoinCount;
  if (balance_ && now != *balance_) {
    const int32_t change = now - *balance_;
    if (change < 0) {
      context_.coinsSpent -= change;
    } else if (order_) {
      order_->paid += change;
    } else {
      otherIncome_ += change;
    }
  }
  if (!balance_) startPhotos_ = gc->photoIndex;
  balance_ = now;
}

void Autoplay::watchStars() {
  if (!order_) return;
  const auto* shown = world_.FindObjectOfType<game::SettlementAni>();
  if (!shown) return;
  order_->stars = static_cast<int>(std::ranges::count_if(
      shown->stars, [](const engine::Ref<engine::GameObject>& s) { return s && s->activeSelf(); }));
}

// An order ends when its customer has left with the piece (the level count goes up) and the
// coins have landed; the count going up with no order played is an offer skipped.
void Autoplay::watchOrder() {
  const game::GameController* gc = game();
  if (!gc) return;
  if (!order_) {
    if (level_ && gc->LevelIndex > *level_) skipped_ += gc->LevelIndex - *level_;
    level_ = gc->LevelIndex;
    return;
  }
  if (!order_->level) order_->level = gc->LevelIndex;
  const bool left =
      world_.activeScene().buildIndex == kShopScene && gc->LevelIndex > *order_->level;
  shopFrames_ = left ? shopFrames_ + 1 : 0;
  if (shopFrames_ >= kSettleFrames) {
    level_ = gc->LevelIndex;
    endOrder();
  }
}

void Autoplay::endOrder() {
  ++context_.order;
  totalPaid_ += order_->paid;
  lastProgress_ = world_.time().time;
  std::printf("autoplay: order %d level %d mode %d stars %d coins %d\n", context_.order,
              *order_->level, order_->mode, order_->stars, order_->paid);
  if (context_.order % kMemoryEvery == 0)
    std::printf("autoplay: %d orders, %s\n", context_.order, memoryFigures().c_str());
  std::fflush(stdout);
  order_.reset();
  shopFrames_ = 0;
  if (context_.order >= goal_) world_.requestQuit();
}

void Autoplay::checkProgress() {
  if (world_.time().time - lastProgress_ < kStuckSeconds) return;
  const engine::SceneInfo& scene = world_.activeScene();
  engine::logError("autoplay: stuck in scene {} '{}' (last tried: {})", scene.buildIndex,
                   scene.name, context_.lastTried.empty() ? "nothing" : context_.lastTried);
  stuck_ = true;
  world_.requestQuit();
}

int Autoplay::photos() const {
  const game::GameController* gc = game();
  return gc ? gc->photoIndex - startPhotos_ : 0;
}

std::optional<std::string> Autoplay::shotDue() {
  const engine::SceneInfo& scene = world_.activeScene();
  const std::string order = fmt::format("order{}", context_.order + 1);
  if (++sceneFrames_ == kShotAfterFrames)
    return fmt::format("{}-scene{}-{}", order, scene.buildIndex, scene.name);
  // The stars and the coins are up a while after the page opens.
  settlementFrames_ = world_.FindObjectOfType<game::SettlementAni>() ? settlementFrames_ + 1 : 0;
  if (!settlementShot_ && settlementFrames_ == kShotAfterFrames) {
    settlementShot_ = true;
    return order + "-settlement";
  }
  return std::nullopt;
}

void Autoplay::finish() {
  if (finished_) return;
  finished_ = true;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  std::printf(
      "autoplay: spent %d coins, %lld coins of other income, %d offers skipped, %d "
      "auctions\n",
      context_.coinsSpent, static_cast<long long>(otherIncome_), skipped_, auctions_);
  std::printf("autoplay: %d orders, %lld coins paid, %d photos, %.1f s\n", context_.order,
              static_cast<long long>(totalPaid_), photos(), seconds);
  std::fflush(stdout);
}

}  // namespace app::bot
