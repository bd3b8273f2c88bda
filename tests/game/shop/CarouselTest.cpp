/*
 * Checks how a game mode's tile reacts when it moves into and out of the centre of the carousel.
 * The fixture builds one tile with all its parts, and each test drives it through PlayAnimation
 * and StopAnimation, then reads heights, visibility and clickability. Open and locked tiles raise
 * different parts, and unlocking everything by event changes what happens off centre.
 */
#include <gtest/gtest.h>

#include "game/core/EventCenter.h"
#include "game/shop/SelectGameType.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

class CarouselTest : public testing::ShopWorld {
 protected:
  // Builds a tile for the given mode: in these tests mode 1 comes up open, while 4 and 5 are
  // locked.
  SelectGameType* carouselTile(int32_t mode) {
    engine::GameObject* o = element("Tile", *canvas);
    auto* tile = o->AddComponent<SelectGameType>();
    tile->gameEnum = mode;
    tile->gameTypeButton = o->AddComponent<engine::Button>();
    engine::GameObject* picture = element("Picture", *o);
    picture->AddComponent<engine::UiImage>();
    tile->skeletonGraphic = picture->AddComponent<PictureAnimation>();
    engine::GameObject* star = element("Star", *o);
    // The star, the backdrop and the grey picture start hidden, so finding one active shows that
    // the tile turned it on.
    star->SetActive(false);
    tile->starSkeletonGraphic = star->AddComponent<PictureAnimation>();
    tile->lockGameObject = element("Lock", *o);
    tile->abButton = element("Video", *tile->lockGameObject)->AddComponent<engine::Button>();
    tile->crownImage = element("Crown", *o);
    tile->back = element("Back", *o);
    tile->back->SetActive(false);
    tile->greyImage = element("Grey", *o);
    tile->greyImage->SetActive(false);
    // Lets the tile start with all parts wired, before a test reads its state.
    frames(1);
    return tile;
  }
  static float y(const engine::GameObject& o) { return o.transform().localPosition().y; }
  static glm::vec4 colour(const SelectGameType* t) {
    return t->skeletonGraphic->GetComponent<engine::UiImage>()->color;
  }
};

TEST_F(CarouselTest, TheCentredOpenTileIsRaisedOnceLitAndClickable) {
  SelectGameType* tile = carouselTile(1);
  EXPECT_FALSE(tile->IsLock());
  EXPECT_FALSE(tile->gameTypeButton->interactable);
  tile->PlayAnimation();
  // The raise is 50, so if the second call added to it the height below would be 100.
  tile->PlayAnimation();  // centred again: no second raise
  EXPECT_TRUE(tile->gameTypeButton->interactable);
  EXPECT_TRUE(tile->back->activeSelf());
  EXPECT_TRUE(tile->starSkeletonGraphic->gameObject().activeSelf());
  EXPECT_EQ(y(tile->skeletonGraphic->gameObject()), 50.0f);
  EXPECT_EQ(y(*tile->back), 50.0f);
  // The lock of an open tile stays down; for a locked tile it is the reverse.
  EXPECT_EQ(y(*tile->lockGameObject), 0.0f);

  tile->StopAnimation();
  EXPECT_FALSE(tile->gameTypeButton->interactable);
  EXPECT_EQ(colour(tile), SelectGameType::kOffCentre);
  EXPECT_FALSE(tile->back->activeSelf());
  EXPECT_FALSE(tile->crownImage->activeSelf());
  EXPECT_EQ(tile->skeletonGraphic->current(), "");
  // Leaving the centre puts the picture back at 0, so the next raise starts from the same height.
  EXPECT_EQ(y(tile->skeletonGraphic->gameObject()), 0.0f);
}

TEST_F(CarouselTest, ALockedTileRaisesOnlyItsLockAndGreysOffCentre) {
  SelectGameType* tile = carouselTile(4);
  EXPECT_TRUE(tile->IsLock());
  tile->PlayAnimation();
  EXPECT_FALSE(tile->gameTypeButton->interactable);
  EXPECT_EQ(y(*tile->lockGameObject), 50.0f);
  EXPECT_EQ(y(tile->skeletonGraphic->gameObject()), 0.0f);
  tile->StopAnimation();
  EXPECT_EQ(y(*tile->lockGameObject), 0.0f);
  // Off centre, the grey picture stands in for the animated one, which is hidden.
  EXPECT_TRUE(tile->greyImage->activeSelf());
  EXPECT_FALSE(tile->skeletonGraphic->gameObject().activeSelf());
}

TEST_F(CarouselTest, UnlockAllKeepsOffCentreTilesClickableAndVideosOpenForThePage) {
  videos(true);
  SelectGameType* tile = carouselTile(5);
  // Sent after the tile has started, so it arrives as an event and not as a state read at startup.
  EventCenter::Broadcast(EventType::UnLockAll);
  tile->StopAnimation();
  EXPECT_TRUE(tile->gameTypeButton->interactable);
  tile->abButtonOnclick();
  EXPECT_EQ(videoRequests, 1);
  EXPECT_FALSE(tile->lockGameObject->activeSelf());
  EXPECT_EQ(tile->skeletonGraphic->current(), "animation");
  // Watching the video hides the lock and starts the picture, yet IsLock still answers true, so it
  // can't be used to tell whether the tile looks open.
  EXPECT_TRUE(tile->IsLock());  // opened for the page, not unlocked
}

}  // namespace
}  // namespace game
