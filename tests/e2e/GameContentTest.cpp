/*
 * Checks that the content the game ships can be built and used by the engine without a window or a
 * separate process. Each test gets its own world, already stepped from scene 0 to build index 1,
 * and then drives it by stepping frames of a sixtieth of a second. The tests create templates,
 * open pages, move the mouse or reload a scene, then read the resulting objects back. Preferences,
 * paths and resources are reached through process-wide engine functions, so they must be set up
 * before the world loads its first scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "assets/Content.h"
#include "assets/templates/PaintTargets.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/ReadInfo.h"
#include "game/content/SoundController.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
#include "game/modes/GuaShiCtr.h"

namespace {

namespace fs = std::filesystem;

// The game's real scenes, templates, preload and content pack in this process, on fresh saves,
// run from scene 0 until the loading page hands over to the first craft scene.
class GameContent : public ::testing::Test {
 protected:
  // Stores, paths and the pack come first because loading scene 0 starts the game's own code. A
  // failed assertion here skips the test body, but TearDown still runs, so the earlier preferences
  // come back either way.
  void SetUp() override {
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
    engine::installPaths(engine::Paths::resolve(data_.string()));
    ASSERT_TRUE(engine::resources().open(CASECRAFT_CONTENT_DIR));
    assets::registerContent(world);
    world.LoadScene(0);
    ASSERT_TRUE(stepUntil([&] { return world.activeScene().buildIndex == 1; }));
  }
  void TearDown() override {
    engine::installPrefs(std::move(previous_));
    fs::remove_all(data_);
  }

  // Tests the condition before each step, so nothing is stepped if it already holds, and once more
  // after the last one. The default 600 frames make 10 seconds of game time. The condition may be
  // called again after it turns true, so it should not change anything.
  bool stepUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) world.step(1.0f / 60.0f);
    return done();
  }
  // The event is queued before the step, so when this returns the world has run a frame with it.
  void moveMouse(glm::vec2 point) {
    engine::RawInputEvent move;
    move.type = engine::RawInputEvent::Type::MouseMove;
    move.position = point;
    world.input().feed(move);
    world.step(1.0f / 60.0f);
  }

  engine::World world;

 private:
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path data_ = fs::temp_directory_path() / ("casecraft-content-" + std::to_string(getpid()));
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(GameContent, DecorationCategoriesHoldOneTemplatePerPictureOfThePack) {
  game::ReadInfo* info = game::ReadInfo::Instance();
  struct Case {
    const game::PaintColorMap& map;
    const char* pictures;
    const char* shownBy;  // the child that carries the item's picture, or none: the root
    int child;
  };
  // For a sticker the renderer is looked for on child 1, which must be named "Picture"; for a
  // pendant on child 0, "Anchor". With a null name the index is unused and the root itself must
  // carry the renderer.
  const Case cases[] = {{info->StickerDic, "Texture/Sticker", "Picture", 1},
                        {info->Sticker3DDic, "Texture/Sticker3D", nullptr, 0},
                        {info->PendantDic, "Texture/UI/Pendant", "Anchor", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictures);
    const auto pictures = engine::resources().list(c.pictures, engine::ResourceKind::Texture);
    // Without this an empty folder and an empty map would agree at 0 and the loop below would
    // check nothing.
    ASSERT_FALSE(pictures.empty());
    ASSERT_EQ(c.map.size(), pictures.size());
    for (const auto& [id, item] : c.map) {
      ASSERT_FALSE(item->Sticker.empty()) << id;
      EXPECT_TRUE(item->UITexture.texture) << id;
      engine::GameObject* made = world.Instantiate(item->Sticker);
      ASSERT_NE(made, nullptr) << item->Sticker;
      EXPECT_EQ(made->name(), game::catalogLastComponent(item->Sticker));
      engine::GameObject* shown =
          c.shownBy ? &made->transform().GetChild(c.child)->gameObject() : made;
      if (c.shownBy) {
        EXPECT_EQ(shown->name(), c.shownBy);
      }
      auto* renderer = shown->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      EXPECT_TRUE(renderer->mesh);
      EXPECT_TRUE(renderer->material.properties.texture(engine::kBaseMap)) << item->Sticker;
      world.Destroy(made);
    }
  }
}

// Pages whose real content has landed; the rest are placeholders with their name and a close
// button.
const std::set<std::string> kBuiltPages = {"SelectCanvas",    "SetUpCanvas",      "ChangeCanvas",
                                           "SignCanvas",      "TreasureCanvas",   "NewPhotoCanvas",
                                           "RewardCanvas",    "SettlementCanvas", "OrderCanvas",
                                           "VideoFailCanvas", "Canvas2"};

TEST_F(GameContent, EveryPageOpensThroughTheControllerAndItsCloseButtonTakesItOff) {
  ASSERT_TRUE(game::UIController::HasInstance()) << "scene 0 makes the page controller";
  game::UIController* ui = game::UIController::Instance();
  for (int value = 0; value < game::kPageCount; ++value) {
    const auto page = *game::PagesEnumFromInt(value);
    const std::string name(game::PagesEnumName(page));
    SCOPED_TRACE(name);
    engine::GameObject* root = ui->EjectPages(page);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), name);
    EXPECT_EQ(world.FindWithTag(name), root);
    if (kBuiltPages.contains(name)) {
      // Built pages have their own layouts, so they are closed through the controller, and the
      // checks of the placeholder's title and button are skipped.
      ui->OffPages(page);
      world.step(1.0f / 60.0f);
      continue;
    }
    engine::GameObject* title = world.Find(name + "/Panel/PageName");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, name);
    engine::GameObject* close = world.Find(name + "/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.invoke();
    // The page is looked up only after a frame has run, so the closing need not take effect within
    // the click.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(world.FindWithTag(name), nullptr);
  }
  // Every page has been closed by now, yet each still counts in the list: closing does not shrink
  // it.
  EXPECT_EQ(ui->pageList.size(), static_cast<size_t>(game::kPageCount));
}

TEST_F(GameContent, UITouchTellsWhetherThePointerIsOverTheInterface) {
  game::SoundController* sound = game::SoundController::Instance();
  moveMouse({200.0f, 200.0f});
  EXPECT_FALSE(sound->UITouch()) << "the placeholder scene shows only a name";
  ASSERT_NE(game::UIController::Instance()->EjectPages(game::PagesEnum::SetUpCanvas), nullptr);
  // Moving the pointer also steps the world, so the new page has had a frame before the question
  // is asked again.
  moveMouse({200.0f, 201.0f});
  EXPECT_TRUE(sound->UITouch()) << "the page's veil covers the screen";
}

TEST_F(GameContent, TheNextPaintLevelStartsWithoutTheLastOnesDryingAndMarkerLines) {
  assets::PaintTargets& t = assets::paintTargets();
  // Both layers start opaque everywhere, so an alpha of 0 at a sampled pixel afterwards can only
  // come from the reload.
  t.drying.fill({0, 0, 0, 255});
  t.marks.fill({20, 40, 200, 255});
  // Scene 1 is already active after SetUp, so its build index cannot tell when the reload is done;
  // the count of load callbacks can.
  int loads = 0;
  world.onSceneLoaded([&](const engine::SceneInfo&) { ++loads; }, engine::LifetimeRef::unowned());
  world.LoadScene(1);
  ASSERT_TRUE(stepUntil([&] { return loads == 1; }));
  EXPECT_EQ(t.drying.get(100, 100).a, 0);
  EXPECT_EQ(t.marks.get(300, 200).a, 0);
}

TEST_F(GameContent, APendantIsDraggedByItsAnchorAndSwingsOnAHinge) {
  engine::GameObject* pendant = world.Instantiate("prefabs/guashi/Pendant1");
  ASSERT_NE(pendant, nullptr);
  engine::GameObject& anchor = pendant->transform().GetChild(0)->gameObject();
  EXPECT_NE(anchor.GetComponent<game::GuaShiCtr>(), nullptr);
  EXPECT_EQ(anchor.layer(), game::GuaShiCtr::kPendantLayer);
  engine::GameObject& charm = pendant->transform().GetChild(1)->gameObject();
  // The hinge is read after a few frames, since its angle is optional and has a value only once
  // the joint exists.
  for (int i = 0; i < 3; ++i) world.step(1.0f / 60.0f);
  auto* hinge = charm.GetComponent<engine::HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_TRUE(hinge->angle().has_value()) << "the hinge joins the charm to the anchor";
}

}  // namespace
