/*
 * Checks the pages where a craft mode or an item is chosen. The reward controller holds the saved
 * mode locks; the tiles of the selection page copy them on opening, and a watched video opens a
 * tile or list item for that page alone. Open tiles load a scene, while open list items broadcast
 * their key through EventCenter. Scene loads, videos asked for and events heard are gathered in
 * fixture members, which tests that loop over cases reset between rounds.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/image/Image.h"
#include "engine/platform/Settings.h"
#include "engine/ui/LayoutGroup.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/SaveListClass.h"
#include "game/shop/GameTypeItem.h"
#include "game/shop/RewardController.h"
#include "game/shop/ScrollViewCase.h"
#include "game/shop/SelectCanvas.h"
#include "game/shop/SelectComponent.h"
#include "game/shop/SelectItemUi.h"
#include "game/shop/SelectPageCanvas.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Reads the stored list and not the controller's own copy, so a test can tell a temporary opening
// from a lasting one.
std::vector<int32_t> savedLocks() {
  return SaveListClass::GetList(SaveKeys::GameModelock);
}

// The mode locks of the reward controller.
class LocksTest : public testing::ShopWorld {};

// AllTemporarily() empties the working list, while the stored one keeps 3, 4 and 5. An unlock in
// that state has to be taken from the stored list, so that reading it again gives 4 and 5 and not
// the full set.
TEST_F(LocksTest, TheSavedListIsTheTruthAndAVipOrderOnlyHidesIt) {
  RewardController* rewards = RewardController::Instance();
  EXPECT_EQ(rewards->GameModeLock(), (std::vector<int32_t>{3, 4, 5}));
  rewards->AllTemporarily();
  rewards->AllTemporarily();  // re-entered through the home button: nothing is lost
  EXPECT_TRUE(rewards->GameModeLock().empty());
  EXPECT_EQ(rewards->oldGameModeLock(), (std::vector<int32_t>{3, 4, 5}));
  rewards->UnLockGameModel(3);  // a chest during the VIP order
  EXPECT_EQ(savedLocks(), (std::vector<int32_t>{4, 5}));
  rewards->GetGameMode();  // the settlement's exit
  EXPECT_EQ(rewards->GameModeLock(), (std::vector<int32_t>{4, 5}));
  rewards->UnLockGameModel(4);
  EXPECT_EQ(savedLocks(), (std::vector<int32_t>{5}));
  rewards->GameModelLockInit();
  EXPECT_EQ(savedLocks(), (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(LocksTest, AnUnreadableOrForeignSavedListLocksOnlyRealModes) {
  // In the first row 9 and -1 are dropped as no real modes, and 5 and 2 keep their order.
  // Unreadable text falls back to the default locks, but a readable empty list means that
  // everything is open.
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {R"({"list":[5,9,-1,2]})", {5, 2}},
      {"not json", {3, 4, 5}},
      {R"({"list":[]})", {}},
  };
  for (const auto& [text, locks] : cases) {
    QXLocalStorage::setStringItem("GameModelock", text);
    RewardController::Instance()->GetGameMode();
    EXPECT_EQ(RewardController::Instance()->GameModeLock(), locks) << text;
  }
}

// The selection page with one tile per mode number and the panels by model kind.
class SelectPageTest : public testing::ShopWorld {
 protected:
  GameTypeItem* tile(engine::GameObject& panel, int32_t mode) {
    engine::GameObject* o = element("Tile" + std::to_string(mode), panel);
    auto* item = o->AddComponent<GameTypeItem>();
    item->gameTypeButton = o->AddComponent<engine::Button>();
    item->gameTypeLock = element("Lock", *o);
    // The video button hangs under the lock, so hiding the lock hides the button with it.
    item->aDGameObject = element("Video", *item->gameTypeLock)->AddComponent<engine::Button>();
    item->gameTypeNameImage = element("Name", *o);
    item->gameTypeSkeleton = element("Picture", *o)->AddComponent<PictureAnimation>();
    item->gameTypeIndex = mode;
    return item;
  }
  // A page of three panels; the flat panel leaves out the bubble mode, as the content does.
  void openPage() {
    // The pointers lead into the page opened before, whose world may be gone by now.
    tiles.clear();
    engine::GameObject* root = element("SelectCanvas", *canvas);
    auto* page = root->AddComponent<SelectPageCanvas>();
    const std::vector<std::vector<int32_t>> panels = {
        {0, 1, 2, 3, 4, 5}, {0, 1, 3, 4, 5}, {0, 1, 3, 4}};
    for (size_t k = 0; k < panels.size(); ++k) {
      engine::GameObject* panel = element("Panel" + std::to_string(k), *root);
      // All panels start hidden, so the one that is visible later was switched on by the page.
      panel->SetActive(false);
      page->caseSelect.emplace_back(panel);
      for (int32_t mode : panels[k]) {
        GameTypeItem* item = tile(*panel, mode);
        // Only the tiles of the visible panel are collected. Their place can differ from their
        // mode: on the flat panel tiles[3] is mode 4, since mode 2 is left out there.
        if (static_cast<int32_t>(k) == game->ModeIndex) tiles.push_back(item);
      }
    }
    frames(1);
  }
  std::vector<bool> locks() const {
    std::vector<bool> out;
    for (const GameTypeItem* t : tiles) out.push_back(t->curLock);
    return out;
  }

  std::vector<GameTypeItem*> tiles;
};

// By default modes 3, 4 and 5 are locked. The lock, its object and the looping of the picture must
// agree on every tile, so a locked tile shows a picture that stands still.
TEST_F(SelectPageTest, ThePanelOfTheOrdersModelKindShowsTheSavedLocks) {
  for (int32_t kind : {0, 1, 2}) {
    restart();
    game->ModeIndex = kind;
    openPage();
    auto* page = world->FindObjectOfType<SelectPageCanvas>();
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(page->caseSelect[k]->activeSelf(), k == kind) << kind;
    for (const GameTypeItem* t : tiles) {
      EXPECT_EQ(t->curLock, t->gameTypeIndex >= 3) << kind << " " << t->gameTypeIndex;
      EXPECT_EQ(t->gameTypeLock->activeSelf(), t->curLock);
      EXPECT_EQ(t->gameTypeSkeleton->looping(), !t->curLock);
    }
  }
  // The flat dyeing picture sits lower once open.
  RewardController::Instance()->AllTemporarily();
  restart();
  game->ModeIndex = 1;
  // The locks are lifted before the page opens, because the tiles take them over at their start.
  RewardController::Instance()->AllTemporarily();
  openPage();
  EXPECT_EQ(locks(), std::vector<bool>(5, false));
  EXPECT_EQ(tiles[3]->gameTypeIndex, 4);
  EXPECT_EQ(tiles[3]->gameTypeSkeleton->transform().localPosition().y, -15.0f);
  EXPECT_EQ(tiles[3]->gameTypeNameImage->transform().localPosition().y, 17.0f);
}

// The locked tile is tapped first: had it worked, scene 5 would be in the list too. Mode 1 loads
// scene 2, one above its own number.
TEST_F(SelectPageTest, AnOpenTileLoadsItsModesSceneAndALockedOneDoesNothing) {
  openPage();
  tiles[4]->OnClick();  // dyeing, locked
  tiles[1]->OnClick();  // acrylic
  frames(1);
  EXPECT_EQ(loaded, (std::vector<int>{2}));
}

TEST_F(SelectPageTest, AVideoOpensALockedTileForThisPageOnlyWhenWatched) {
  for (bool watched : {false, true}) {
    restart();
    // These members live in the fixture, so each round clears them by hand.
    loaded.clear();
    videoRequests = 0;
    videos(watched);
    openPage();
    tiles[4]->abButtonOnclick();  // dyeing
    EXPECT_EQ(videoRequests, 1);
    EXPECT_EQ(tiles[4]->curLock, !watched);
    EXPECT_EQ(tiles[4]->gameTypeLock->activeSelf(), !watched);
    // The same tap is made in both rounds; it loads scene 5 only when the video was watched.
    tiles[4]->OnClick();
    frames(1);
    EXPECT_EQ(loaded, watched ? std::vector<int>{5} : std::vector<int>{});
    // Holds in both rounds: the video opens the tile on the page but leaves the stored locks as
    // they were.
    EXPECT_EQ(savedLocks(), (std::vector<int32_t>{3, 4, 5}));
  }
  newCanvas();
  openPage();  // in the craft scene now; opened again it starts from the saved locks
  EXPECT_TRUE(tiles[4]->curLock);
}

// Exactly one of the two callbacks runs for each setting, so a caller gets an answer in either
// case.
TEST_F(SelectPageTest, TheTestAgentFailsWhenTheSettingSaysSo) {
  for (const auto& [setting, watched] : {std::pair{"fail", false}, std::pair{"ok", true}}) {
    engine::settings().loadFlags({{"ads.video", setting}});
    bool success = false, fail = false;
    rewardedVideo().ADVideoPlay({[&] { success = true; }, [&](std::string) { fail = true; }});
    EXPECT_EQ(success, watched) << setting;
    EXPECT_EQ(fail, !watched) << setting;
  }
}

TEST_F(SelectPageTest, TilesOutsideTheSixModesStayLockedAndPanelsKeepTheirNumbers) {
  engine::GameObject* panel = element("Panel", *canvas);
  auto* numbering = panel->AddComponent<ScrollViewCase>();
  std::vector<GameTypeItem*> made;
  // The unnumbered tile stands at place 3 and takes that number, although the tile before it
  // already has 3. Tiles that bring their own number keep it, including the 9.
  for (int32_t mode : {0, 1, 3, GameTypeItem::kUnnumbered, 9}) {
    made.push_back(tile(*panel, mode));
    numbering->gameTypeItems.emplace_back(made.back());
  }
  RewardController::Instance()->AllTemporarily();
  frames(1);
  std::vector<int32_t> numbers;
  for (const GameTypeItem* t : made) numbers.push_back(t->gameTypeIndex);
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 3, 3, 9}));
  EXPECT_FALSE(made[2]->curLock);
  EXPECT_TRUE(made[4]->curLock);
  // Even when opened by force, mode 9 has no scene to go to: the tap loads nothing and leaves a
  // message in the log.
  made[4]->UnLock();
  made[4]->OnClick();
  frames(1);
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(log.contains("mode number 9 is no craft mode"));
}

// The pairs give a model kind and the scenes of its buttons from left to right, with -1 for a
// button or a kind that has none. On the flat panel button 2 gives scene 4, where the phone panel
// gives 3.
TEST(SelectCanvasScenes, PanelButtonsLoadTheirKindsScenes) {
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
      {0, {1, 2, 3, 4, 5, 6}},
      {1, {1, 2, 4, 5, 6, 7}},  // the flat panel skips the bubble scene
      {2, {1, 2, 4, 5, -1}},
      {3, {-1}},
  };
  for (const auto& [kind, scenes] : cases)
    for (int32_t i = 0; i < static_cast<int32_t>(scenes.size()); ++i)
      EXPECT_EQ(SelectCanvas::SceneFor(kind, i), scenes[i]) << kind << " " << i;
}

class DeveloperPageTest : public testing::ShopWorld {};

TEST_F(DeveloperPageTest, KindSwitchesRegenerateTheOrderAndTapsLoadOnce) {
  auto* page = element("Dev", *canvas)->AddComponent<SelectCanvas>();
  auto button = [&](const std::string& name, engine::GameObject& parent) {
    return element(name, parent)->AddComponent<engine::Button>();
  };
  std::array<engine::GameObject*, 3> panels{};
  // These point at the page's own button lists, so the loop below fills the page directly.
  std::array<SelectCanvas::Buttons*, 3> lists = {&page->curPhoneButton, &page->curFlatList,
                                                 &page->curHandleList};
  for (int k = 0; k < 3; ++k) {
    panels[k] = element("Panel" + std::to_string(k), page->gameObject());
    for (int i = 0; i < 4; ++i) lists[k]->emplace_back(button("Mode", *panels[k]));
  }
  page->phoneModel = panels[0];
  page->flatModel = panels[1];
  page->handleModel = panels[2];
  page->phoneButton = button("Phone", *canvas);
  page->flatButton = button("Flat", *canvas);
  page->handleButton = button("Handle", *canvas);
  page->AdministratorButton = button("All", *canvas);
  int unlocks = 0;
  EventCenter::AddListener(EventType::UnLockAll, canvas->life(), CallBack<>([&] { ++unlocks; }));
  frames(1);
  EXPECT_TRUE(panels[0]->activeSelf());

  // Choosing a kind sets the mode, rebuilds the order for it and swaps the panels. It also wires
  // the mode buttons, which is why a second press could leave two handlers behind.
  page->flatButton->onClick.invoke();
  page->flatButton->onClick.invoke();  // wired again: still one handler per button
  EXPECT_EQ(game->ModeIndex, 1);
  EXPECT_TRUE(game->testModel);
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.Mode, 1);
  EXPECT_FALSE(panels[0]->activeSelf());
  EXPECT_TRUE(panels[1]->activeSelf());
  EXPECT_EQ(page->curFlatList[2]->onClick.listenerCount(), 1u);
  page->curFlatList[2]->onClick.invoke();
  // The tapped button is disabled at once, before the scene changes, so a second tap finds it
  // closed. Button 2 of the flat panel leads to scene 4.
  EXPECT_FALSE(page->curFlatList[2]->interactable);
  page->AdministratorButton->onClick.invoke();
  EXPECT_EQ(unlocks, 1);
  frames(1);
  EXPECT_EQ(loaded, std::vector<int>{4});
}

// An item list of a craft scene: items with every badge, in a row with spacing 20.
class ItemListTest : public testing::ShopWorld {
 protected:
  void SetUp() override {
    ShopWorld::SetUp();
    makeList();
  }
  void makeList() {
    // The factory captures this and reads pendants each time an item is made, so the flag has to
    // be set before the list is filled.
    world->templates().add("Item", [this](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("Item");
      o->AddComponent<engine::RectTransform>()->sizeDelta = {120, 150};
      auto* item = o->AddComponent<SelectItemUi>();
      item->selectItemButton = o->AddComponent<engine::Button>();
      auto child = [&](const char* name) {
        engine::GameObject* c = w.CreateGameObject(name);
        c->transform().SetParent(&o->transform(), false);
        c->AddComponent<engine::RectTransform>();
        return c;
      };
      item->selectItemImage = child("Picture")->AddComponent<engine::UiImage>();
      item->lockGameObject = child("Lock");
      item->adGameObject = child("Video");
      engine::GameObject* frame = child("Frame");
      item->selectItemFram = frame->AddComponent<engine::UiImage>();
      // The frame and the "new" badge start hidden while the lock and video badges start visible,
      // so the item's set-up has to work in both directions.
      frame->SetActive(false);
      engine::GameObject* fresh = child("New");
      fresh->SetActive(false);
      item->newGameObj = fresh;
      item->isPendant = pendants;
      return o;
    });
    engine::GameObject* row = element("List", *canvas, {800, 200});
    row->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 20;
    list = row->AddComponent<SelectComponent>();
    list->casePrefab = "Item";
  }

  // Follows the order of the children in the row, so an index here is the item's place in the list
  // and not its key.
  std::vector<SelectItemUi*> items() const {
    std::vector<SelectItemUi*> out;
    for (const engine::Transform* t : list->transform().children())
      out.push_back(t->gameObject().GetComponent<SelectItemUi>());
    return out;
  }
  // An empty reference counts as not shown, so a badge may be absent.
  static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  static bool frameShown(const SelectItemUi* item) {
    return item->selectItemFram->gameObject().activeSelf();
  }
  // Event, key pairs heard from the item events.
  void listen(std::initializer_list<EventType> types) {
    // All events go into one list, which also records the order between different types. The
    // listeners last as long as the canvas, so a test that restarts has to call this again.
    for (EventType type : types)
      EventCenter::AddListener(type, canvas->life(), CallBack<int32_t>([this, type](int32_t id) {
                                 heard.emplace_back(type, id);
                               }));
  }

  SelectComponent* list = nullptr;
  bool pendants = false;
  std::vector<std::pair<EventType, int32_t>> heard;
};

// The pairs are a key and whether it is open. The lists are expected in the order given here, not
// sorted by key.
GameModelMap models(std::vector<std::pair<int32_t, bool>> keysOpen) {
  GameModelMap map;
  for (auto [key, open] : keysOpen)
    map.set(key, std::make_shared<GameModel>(key, 0, engine::Sprite{}, open ? 1 : 0));
  return map;
}

// The first two models are open, so lock and video badges start at place 2. The frame sits on the
// first item before anything is tapped.
TEST_F(ItemListTest, AModelListBadgesItsLockedItemsAndPointsAtTheThird) {
  list->SelectListStart(models({{4, true}, {7, true}, {1, false}, {2, false}, {9, false}}),
                        EventType::SelectPhone);
  EXPECT_EQ(list->idList, (std::vector<int32_t>{4, 7, 1, 2, 9}));
  EXPECT_EQ(list->currentType, EventType::SelectPhone);
  const auto made = items();
  ASSERT_EQ(made.size(), 5u);
  for (size_t p = 0; p < made.size(); ++p) {
    EXPECT_EQ(shown(made[p]->lockGameObject), p >= 2) << p;
    EXPECT_EQ(shown(made[p]->adGameObject), p >= 2) << p;
    EXPECT_EQ(frameShown(made[p]), p == 0) << p;
    EXPECT_EQ(made[p]->curIndex, static_cast<int32_t>(p));
  }
  // The centre of the first item is at half its width, 60, and each further one is 20 + 120 = 140
  // to the right, so the third lies at 60 + 280 = 340.
  EXPECT_EQ(list->showPosition, glm::vec3(60 + 2 * (20 + 120), 300, 0));
}

// The item at place 1 has key 7, and both events carry that key, not the place. The item's own
// event comes first, then the one the list was started with.
TEST_F(ItemListTest, ATapBroadcastsTheItemThenTheListEventAndMovesTheFrame) {
  PaintColorMap colors;
  for (int32_t key : {5, 7, 8})
    colors.set(key, std::make_shared<PaintColor>(key, 0, glm::vec4(1), glm::vec4(1),
                                                 engine::Sprite{}, nullptr, "", 1));
  list->SelectListPropsStart(colors, EventType::SelectColor);
  listen({EventType::SelectItemUI, EventType::SelectColor});
  EXPECT_EQ(list->selectList.size(), 3u);
  items()[1]->selectItemButton->onClick.invoke();
  EXPECT_EQ(heard, (std::vector<std::pair<EventType, int32_t>>{{EventType::SelectItemUI, 7},
                                                               {EventType::SelectColor, 7}}));
  const auto made = items();
  EXPECT_EQ((std::vector<bool>{frameShown(made[0]), frameShown(made[1]), frameShown(made[2])}),
            (std::vector<bool>{false, true, false}));
}

TEST_F(ItemListTest, ALockedItemIsUsedAfterAWatchedVideoInThisListOnly) {
  for (bool watched : {false, true}) {
    heard.clear();
    videoRequests = 0;
    restart();
    // The template belongs to the world, so after a restart both it and the list have to be made
    // again.
    makeList();
    videos(watched);
    auto catalog = models({{0, true}, {3, false}});
    list->SelectListStart(catalog, EventType::SelectFlat);
    listen({EventType::SelectFlat});
    SelectItemUi* locked = items()[1];
    // Two taps tell the rounds apart. Without a watched video both ask for one, giving 2 requests
    // and no event. With one, the first tap opens and uses the item and the second just uses it,
    // giving 1 request and 2 events.
    locked->selectItemButton->onClick.invoke();
    locked->selectItemButton->onClick.invoke();  // set-up again leaves one tap handler
    EXPECT_EQ(locked->locked(), !watched);
    EXPECT_EQ(shown(locked->lockGameObject), !watched);
    EXPECT_EQ(heard.size(), watched ? 2u : 0u) << watched;  // second tap: now an open item
    EXPECT_EQ(videoRequests, watched ? 1 : 2);
    // The catalogue record stays locked even after the video; only the item in this list was
    // opened.
    EXPECT_EQ((*catalog.find(3))->IsUnLock, 0);
  }
}

// Key 9 is an ordinary locked colour, 10 is new, 11 was sprayed before and 12 is new with a
// temporary unlock. Only 10 and 12 wear the badge, and the badge takes the place of the lock.
TEST_F(ItemListTest, SpecialColoursWearNewUntilFirstSprayed) {
  videos(true);
  ReadInfo* catalog = ReadInfo::Instance();
  PaintColorMap colors;
  for (int32_t key : {9, 10, 11, 12}) {
    auto record = std::make_shared<PaintColor>(key, 0, glm::vec4(1), glm::vec4(1), engine::Sprite{},
                                               nullptr, "", 0);
    record->IsTempUnLock = key == 12 ? 1 : 0;
    colors.set(key, record);
  }
  catalog->SprayPaintColorDic = colors;
  QXLocalStorage::setIntItem("IsOnePlayer11", 1);  // sprayed before
  list->SelectListPropsStart(colors, EventType::SelectColor);
  const auto made = items();
  const std::vector<bool> fresh = {false, true, false, true};
  for (size_t p = 0; p < made.size(); ++p) {
    EXPECT_EQ(shown(made[p]->newGameObj), fresh[p]) << p;
    EXPECT_EQ(shown(made[p]->lockGameObject), !fresh[p]) << p;
  }
  made[1]->selectItemButton->onClick.invoke();  // "new" but locked: still a video
  EXPECT_EQ(videoRequests, 1);

  // Both colours lose the badge after the first spraying, but only 12, which had the temporary
  // unlock, becomes unlocked for good; 10 keeps its 0.
  for (int32_t id : {10, 12}) EventCenter::Broadcast(EventType::DeleteNew, id);
  EXPECT_FALSE(shown(made[1]->newGameObj));
  EXPECT_FALSE(shown(made[3]->newGameObj));
  EXPECT_EQ((*colors.find(10))->IsUnLock, 0);
  EXPECT_EQ((*colors.find(12))->IsUnLock, 1);
}

// All three cores carry the same key 7, so the key cannot tell them apart and the list uses their
// places 0, 1 and 2 as ids.
TEST_F(ItemListTest, HandleCoresAreKeyedByPlaceAndFramedByTheStagedHandle) {
  engine::Image back(2, 2);
  // Index 0 is left empty and index 1 has the picture, so the frame check passes only if handle 1
  // chose the entry.
  ModelReadInfo::Instance()->HandleBackSprites = {engine::Sprite{}, engine::Sprite::whole(back)};
  // The handle was picked on the model panel: the order names none.
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = -1;
  std::vector<GameModelRef> cores;
  // The middle core is the locked one, which the check on items()[1] relies on.
  for (int open : {1, 0, 1})
    cores.push_back(std::make_shared<GameModel>(7, 4, engine::Sprite{}, open));
  list->SelectListStartHandleCore(1, cores, EventType::SelectHandleCore);
  EXPECT_EQ(list->idList, (std::vector<int32_t>{0, 1, 2}));
  for (const SelectItemUi* item : items()) EXPECT_EQ(item->selectItemFram->sprite.texture, &back);
  EXPECT_TRUE(items()[1]->locked());
  EXPECT_FALSE(log.contains("no back picture"));

  // With two back pictures, 8 lies past the end and -1 before the start; each must be caught
  // before the list is indexed and named in the log.
  for (int32_t handle : {8, -1}) {  // no such handle: no frame, no crash
    list->SelectListStartHandleCore(handle, cores, EventType::SelectHandleCore);
    EXPECT_TRUE(log.contains(fmt::format("no back picture for handle {}", handle))) << handle;
  }
}

}  // namespace
}  // namespace game
