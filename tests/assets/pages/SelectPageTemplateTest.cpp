/*
 * Builds the selection pages and the simple mode page in a bare world and checks their wiring:
 * which mode numbers the tiles carry, whether their references are set, and whether the back
 * button loads the shop's scene. Looks are not tested, apart from the mode's name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pages/ModeStandIn.h"
#include "assets/pages/SelectPage.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameLinks.h"
#include "game/shop/GameTypeItem.h"
#include "game/shop/SelectCanvas.h"
#include "game/shop/SelectPageCanvas.h"

namespace assets {
namespace {

TEST(SelectPageTemplate, EachPanelOffersTheModesOfItsModelKindUnderTheirOwnNumbers) {
  engine::LogCapture log;
  engine::World world;
  registerSelectPage(world);
  engine::GameObject* page = world.Instantiate(kSelectPageTemplate);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tag(), "SelectCanvas");
  auto* select = page->GetComponent<game::SelectPageCanvas>();
  ASSERT_EQ(select->caseSelect.size(), 3u);
  // One row for each kind, in panel order. The numbers keep their gaps, so a tile's place is not
  // its mode: the third tile of kind 1 is mode 3.
  const std::vector<std::vector<int>> modes = {{0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 1, 3, 4}};
  for (size_t kind = 0; kind < 3; ++kind) {
    std::vector<int> numbers;
    for (auto* tile : select->caseSelect[kind]->GetComponentsInChildren<game::GameTypeItem>(true)) {
      numbers.push_back(tile->gameTypeIndex);
      EXPECT_TRUE(tile->gameTypeButton && tile->aDGameObject && tile->gameTypeLock &&
                  tile->gameTypeSkeleton && tile->gameTypeNameImage);
    }
    EXPECT_EQ(numbers, modes[kind]) << kind;
  }

  // The developer's page has a scene button for each of them.
  engine::GameObject* dev = world.Instantiate(kDevSelectPageTemplate);
  ASSERT_NE(dev, nullptr);
  auto* canvas = dev->GetComponent<game::SelectCanvas>();
  // Only the counts are compared here, 6, 5 and 4, not which scene each button opens.
  EXPECT_EQ(canvas->curPhoneButton.size(), modes[0].size());
  EXPECT_EQ(canvas->curFlatList.size(), modes[1].size());
  EXPECT_EQ(canvas->curHandleList.size(), modes[2].size());
  EXPECT_TRUE(canvas->clean1 && canvas->clean2 && canvas->AdministratorButton);
}

TEST(ModeStandIn, NamesTheModeAndLeadsBackToTheShop) {
  engine::LogCapture log;
  // The links are global, so they are reset to keep an earlier test from influencing this one.
  game::gameLinks() = {};
  engine::World world;
  std::vector<int> loaded;
  // The scene's builder notes its own index, so the list shows that the scene was really built and
  // how often.
  world.scenes().add(10, "MainScene", [&loaded](engine::World&) { loaded.push_back(10); });
  addModeStandIn(world, 4);
  addModeStandIn(world, 9);  // the auction is no craft mode: nothing added
  // One button after two calls shows that the second call added none.
  EXPECT_EQ(world.FindObjectsOfType<engine::Button>().size(), 1u);
  EXPECT_EQ(world.Find("ModeStandIn/ModeName")->GetComponent<engine::Text>()->text,
            "Pattern colouring");
  world.Find("ModeStandIn/BackToShop")->GetComponent<engine::Button>()->onClick.invoke();
  // The step gives the requested load a frame to happen before the list is read.
  world.step(0.02f);
  EXPECT_EQ(loaded, std::vector<int>{10});
}

}  // namespace
}  // namespace assets
