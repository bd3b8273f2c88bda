/*
 * Checks that DayChange shows the day picture picked by the reported level, and logs a message
 * when it has none. Each page is built by hand, and the choice is made when the world is stepped.
 */
#include "game/core/DayChange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"

namespace game {
namespace {

TEST(DayChange, ShowsThePictureOfTheReportedLevelAndCopesWithNone) {
  engine::World world;
  engine::Image pictures[3] = {engine::Image(1, 1), engine::Image(1, 1), engine::Image(1, 1)};
  // A saved level index may be anything, negative included: the picture is its remainder mod 3.
  for (auto [level, shown] : {std::pair{7, 1}, {0, 0}, {-1, 2}, {-5, 1}, {INT32_MIN, 1}}) {
    SCOPED_TRACE(level);
    // For -5 the C++ remainder is -2, and adding 3 gives picture 1. INT32_MIN also leaves -2.
    GameController::Instance()->ReportedLevelIndex = level;
    engine::GameObject* page = world.CreateGameObject("DayPage");
    page->AddComponent<engine::RectTransform>();
    auto* slot = page->AddComponent<engine::UiImage>();
    auto* day = page->AddComponent<DayChange>();
    day->image = slot;
    for (const engine::Image& p : pictures) day->sprites.push_back(engine::Sprite::whole(p));
    // Image and sprites must be set before this step, which is when the component reads them.
    world.step(0.02f);
    EXPECT_EQ(slot->sprite.texture, &pictures[shown]);
  }

  engine::LogCapture log;
  engine::GameObject* empty = world.CreateGameObject("EmptyDayPage");
  empty->AddComponent<engine::RectTransform>();
  auto* bare = empty->AddComponent<DayChange>();
  bare->image = empty->AddComponent<engine::UiImage>();
  world.step(0.02f);  // no pictures: nothing shown, no division by zero
  EXPECT_TRUE(log.contains("no day pictures"));
}

}  // namespace
}  // namespace game
