/*
 * Checks how stickers are placed, dragged, resized, undone and removed on a case, first as plain
 * arithmetic and then in a small world. StickerWorld puts a camera above the case and a sticker
 * panel beside it; fed mouse events and world steps carry a drag from the screen to the sticker.
 * Results are read back from transforms, from the GameController counters and from the recorded
 * revocations. Lists keep handles to stickers, and a handle turns empty once its object is gone,
 * which is how removal is tested. The tab tests build worlds of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/StateEnum.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/ModelCtr.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"
#include "game/paint/ToggleSticker.h"
#include "tests/support/MouseInput.h"

namespace game {
namespace {

constexpr float kEps = 1e-4f;

TEST(StickerHandleTest, SizeFollowsTheFingerDistanceWithinTheLimits) {
  const glm::vec3 centre{1, 0.5f, 2};
  auto h = StickerHandle::Begin(centre, centre + glm::vec3(0.01f, 0, 0), 0.04f, 30);
  ASSERT_TRUE(h);
  struct Case {
    float distance, size;
  } cases[] = {{0.02f, 0.08f}, {0.01f, 0.04f}, {0.005f, 0.03f}, {0.04f, 0.12f}};
  for (const Case& c : cases) {
    auto r = h->Drag(centre, centre + glm::vec3(c.distance, 0, 0), 0.03f, 0.12f);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->size, c.size, kEps) << c.distance;
    // Button scale times sticker size stays at the lower limit 0.03, so a sticker of 0.08 gives
    // its buttons 0.375.
    EXPECT_NEAR(r->buttonScale, 0.03f / c.size, kEps) << "the buttons keep their screen size";
    EXPECT_NEAR(r->angle, 30, kEps) << "no turn";
  }
}

// Degrees between two turns, whichever way round.
float turnBetween(float a, float b) {
  // Angles that differ by a full turn count as equal: 350 and 10 are 340 apart, which folds to 20.
  float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// The turn is measured in the horizontal plane, so the 0.003 of height in the press does not
// count. Going from +x to +z takes 90 degrees off the starting angle: 10 becomes -80, which
// turnBetween treats the same as 280.
TEST(StickerHandleTest, AQuarterTurnTurnsTheStickerNinetyDegrees) {
  const glm::vec3 centre{0, 0, 0};
  auto h = StickerHandle::Begin(centre, {0.01f, 0.003f, 0}, 0.04f, 10);
  ASSERT_TRUE(h);
  const std::pair<glm::vec3, float> cases[] = {
      {{0, 0, 0.01f}, 10 - 90.0f}, {{0, 0, -0.01f}, 10 + 90.0f}, {{-0.01f, 0, 0}, 10 + 180.0f}};
  for (const auto& [finger, angle] : cases) {
    auto r = h->Drag(centre, finger, 0.01f, 1);
    ASSERT_TRUE(r);
    EXPECT_NEAR(turnBetween(r->angle, angle), 0, 1e-2f) << finger.x << "," << finger.z;
  }
}

// The size is a ratio to the distance at the press and the turn needs a horizontal direction. At
// the centre, or straight above it, one of these is missing, so Begin and Drag return an empty
// result that callers have to check.
TEST(StickerHandleTest, AHandlePressedAtTheCentreIsIgnored) {
  const glm::vec3 centre{0.3f, 0.1f, 0.2f};
  EXPECT_FALSE(StickerHandle::Begin(centre, centre, 0.04f, 0));
  EXPECT_FALSE(StickerHandle::Begin(centre, centre + glm::vec3(0, 0.2f, 0), 0.04f, 0))
      << "straight above: no horizontal direction";
  auto h = StickerHandle::Begin(centre, centre + glm::vec3(0.01f, 0, 0), 0.04f, 0);
  EXPECT_FALSE(h->Drag(centre, centre, 0.02f, 0.1f)) << "dragged onto the centre";
}

// The turn has to read back the same from a sticker's lying rotation and from a plain turn about
// the vertical axis. It comes back in the range from 0 up to 360, so 359 must not return as -1.
TEST(StickerHandleTest, TheTurnReadsBackFromTheRotation) {
  for (float turn : {0.0f, 45.0f, 90.0f, 200.0f, 359.0f}) {
    EXPECT_NEAR(stickerTurn(stickerRotation(turn)), turn, 1e-3f) << turn;
    EXPECT_NEAR(stickerTurn(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0))), turn, 1e-3f)
        << "upright, " << turn;
  }
}

// Mode 2 ignores both flags. In modes 0 and 1 a shell moves the sticker to a depth of 0.0038, and
// a 3D sticker on a shell goes to 0.008, the one row that reports usedSticker3D. Without a shell,
// a 3D sticker in mode 0 takes the same place as a flat one.
TEST(AttachPlaceTest, WhereStickersSitOnEachModel) {
  struct Case {
    int mode;
    bool shell, sticker3D;
    glm::vec3 place;
    bool used;
  } cases[] = {
      {0, false, false, {0, 0.066f, 0.0066f}, false},  // phone case
      {1, false, false, {0, 0.066f, 0.006f}, false},   // flat case
      {0, true, false, {0, 0.066f, 0.0038f}, false},   // a shell
      {1, true, false, {0, 0.066f, 0.0038f}, false},
      {0, true, true, {0, 0.066f, 0.008f}, true},  // a 3D sticker on a shell
      {0, false, true, {0, 0.066f, 0.0066f}, false},
      {2, false, false, {0, 0, 0.0306f}, false},  // handle: always the same
      {2, true, true, {0, 0, 0.0306f}, false},
  };
  for (const Case& c : cases) {
    AttachPlace p = attachPlace(c.mode, c.shell, c.sticker3D);
    EXPECT_NEAR(glm::distance(p.localPosition, c.place), 0, 1e-6f)
        << c.mode << " " << c.shell << " " << c.sticker3D;
    EXPECT_EQ(p.usedSticker3D, c.used);
  }
  EXPECT_NEAR(flatSticker3DPlace(false).z, 0.0017f, 1e-6f);
  EXPECT_NEAR(flatSticker3DPlace(true).z, 0.0051f, 1e-6f);
}

// The sticker step in a world: a camera looking down at a case lying on its front on layer 9,
// sticker templates with a collider, a handle overlay and a look, and the panel's controller.
struct StickerWorld {
  engine::World world;
  engine::CameraComponent* cam = nullptr;
  engine::GameObject* model = nullptr;
  Sticker_Model_Marker_Mgr* mgr = nullptr;
  GameController* game = nullptr;
  // Pairs of state and id in the order they were reported, so tests can check the order of an undo
  // as well as its content.
  std::vector<std::pair<int, int>> revoked;
  int clearMarks = 0;
  // The ClearMark callback captures this, so the token it is registered with lives in the same
  // object.
  engine::Lifetime listener;

  StickerWorld() {
    game = world.CreateGameObject("GameController")->AddComponent<GameController>();
    world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* camera = world.CreateGameObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0, 1, 0});
    camera->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    cam = camera->AddComponent<engine::CameraComponent>();
    model = world.CreateGameObject("PhoneCase");
    model->setLayer(9);
    // This turn maps the case's local z to world up and its local y to world -z. A sticker at
    // local (0, 0.066, 0.0066) therefore lies 0.0066 above the case at world z = -0.066, and drags
    // along world x and z stay parallel to the surface.
    model->transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    model->AddComponent<engine::MeshCollider>()->setMesh(engine::makeQuad(0.4f, 0.8f));
    // ClearAll spares the model's first child, so one has to be there before any sticker is
    // attached.
    world.CreateGameObject("first child")->transform().SetParent(&model->transform());
    world.templates().add("test/sticker", [](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject("Sticker1");
      root->AddComponent<engine::BoxCollider>()->size = {0.05f, 0.05f, 0.004f};
      // The overlay has to be the root's first child: a test reads GetChild(0) to see whether the
      // handles are closed.
      engine::GameObject* overlay = w.CreateGameObject("Canvas");
      overlay->transform().SetParent(&root->transform(), false);
      for (const char* name : {"Frame", "Close", "Size"})
        w.CreateGameObject(name)->transform().SetParent(&overlay->transform(), false);
      w.CreateGameObject("Look")
          ->AddComponent<engine::MeshRenderer>()
          ->gameObject()
          .transform()
          .SetParent(&root->transform(), false);
      // Added last, when the overlay and its buttons are already in place. The template does not
      // assign btnSize, although the size handle test reads it, so finding that button is left to
      // the code under test.
      root->AddComponent<DecalCtr>();
      return root;
    });
    world.templates().add("test/model", [](engine::World& w) {
      engine::GameObject* root = w.CreateGameObject("Sticker3D1");
      root->AddComponent<engine::BoxCollider>()->size = {0.03f, 0.03f, 0.01f};
      root->AddComponent<ModelCtr>();
      return root;
    });
    engine::GameObject* panel = world.CreateGameObject("StickerPanel");
    // The panel stays inactive until its hooks and phoneCase are set, so whatever the manager does
    // on becoming active already sees them.
    panel->SetActive(false);
    mgr = panel->AddComponent<Sticker_Model_Marker_Mgr>();
    mgr->hooks = {};
    mgr->hooks.reportRevocation = [this](int state, int id) { revoked.emplace_back(state, id); };
    mgr->phoneCase = model;
    panel->SetActive(true);
    for (int id = 0; id < 3; ++id) {
      auto entry = std::make_shared<PaintColor>();
      entry->ColorId = id;
      entry->Sticker = "test/sticker";
      mgr->StickerDic.set(id, entry);
      // A copy with its own ColorId; sharing the pointer would renumber the flat sticker too. The
      // 3D ids start at 10, which keeps the two kinds apart in the expected values.
      auto model3D = std::make_shared<PaintColor>(*entry);
      model3D->ColorId = 10 + id;
      model3D->Sticker = "test/model";
      mgr->Sticker3DDic.set(10 + id, model3D);
    }
    mgr->StickerDic.set(5, std::make_shared<PaintColor>());  // an entry without an object
    EventCenter::AddListener(EventType::ClearMark, listener.ref(),
                             CallBack<>([this] { ++clearMarks; }));
    // One step before the test body gives the new components a frame to start in.
    world.step(0.02f);
  }

  glm::vec2 screenOf(const glm::vec3& p) const { return testsupport::screenOf(*cam, p); }
  void mouse(engine::RawInputEvent::Type type, glm::vec2 at) {
    testsupport::feedMouse(world, type, at);
    // One step per event, so a press, a move and a release are handled in separate frames.
    world.step(0.02f);
  }
  // A drag of the mouse from one world point to another over a few frames.
  void drag(const glm::vec3& from, const glm::vec3& to) {
    mouse(engine::RawInputEvent::Type::MouseDown, screenOf(from));
    // The moves stop at 0.2, 0.4 and so on up to 1, so the pointer is already at the target when
    // the button is released there.
    for (int i = 1; i <= 5; ++i)
      mouse(engine::RawInputEvent::Type::MouseMove, screenOf(glm::mix(from, to, i / 5.0f)));
    mouse(engine::RawInputEvent::Type::MouseUp, screenOf(to));
  }
};

// GameSelectCount marks that something has been chosen and stays at 1 after the second pick, while
// RewardHammer rises with every pick, even for entry 5, which creates nothing. The expected place
// is the one attachPlace gives for mode 0 without a shell.
TEST(StickerMgrTest, APickAttachesTheStickerToTheModelAndCountsTheSelectionOnce) {
  StickerWorld w;
  w.mgr->ChooseSticker(1);
  w.mgr->ChooseSticker(2);
  ASSERT_EQ(w.mgr->stickerList.size(), 2u);
  engine::GameObject* sticker = w.mgr->stickerList[0].get();
  EXPECT_EQ(sticker->transform().parent(), &w.model->transform());
  EXPECT_NEAR(glm::distance(sticker->transform().localPosition(), glm::vec3(0, 0.066f, 0.0066f)), 0,
              1e-6f);
  EXPECT_EQ(sticker->GetComponent<DecalCtr>()->StickerId, 1);
  EXPECT_EQ(w.mgr->cur_sticker.get(), w.mgr->stickerList[1]->GetComponent<DecalCtr>());
  EXPECT_FALSE(sticker->transform().GetChild(0)->gameObject().activeSelf())
      << "the previous sticker's handles close";
  EXPECT_EQ(w.game->GameSelectCount, 1);
  EXPECT_TRUE(w.game->IsSelect);
  EXPECT_EQ(w.game->RewardHammer, 2);
  w.mgr->ChooseSticker(5);
  EXPECT_EQ(w.mgr->stickerList.size(), 2u) << "an entry without an object makes nothing";
  EXPECT_EQ(w.game->RewardHammer, 3);
}

// Here the selection waits for a real object: id 20 has none and leaves GameSelectCount at 0,
// though RewardHammer still rises. The later pick of 11 is then counted as the first selection.
TEST(StickerMgrTest, A3DStickerWithoutAnObjectIsNotCountedAsASelection) {
  StickerWorld w;
  w.mgr->Sticker3DDic.set(20, std::make_shared<PaintColor>());
  w.mgr->Choose3dModel(20);
  EXPECT_EQ(w.game->GameSelectCount, 0);
  EXPECT_EQ(w.game->RewardHammer, 1);
  w.mgr->Choose3dModel(11);
  EXPECT_EQ(w.game->GameSelectCount, 1);
  ASSERT_EQ(w.mgr->sticker3DList.size(), 1u);
  EXPECT_EQ(w.mgr->sticker3DList[0]->GetComponent<ModelCtr>()->ModelId, 11);
}

// One undo reports the flat stickers in the order they were picked and then the 3D ones, whatever
// order the two kinds were mixed in. The lists keep their emptied handles, so a second undo walks
// over them again and must neither report them nor take GameSelectCount below 0.
TEST(StickerMgrTest, UndoAfterThreePicksTakesAllAwayAtOnce) {
  StickerWorld w;
  w.mgr->ChooseSticker(0);
  w.mgr->ChooseSticker(1);
  w.mgr->Choose3dModel(12);
  w.world.step(0.02f);
  w.mgr->UnDoClick();
  // The handles are checked a step later, which leaves room for objects that are destroyed at the
  // end of a frame.
  w.world.step(0.02f);
  EXPECT_EQ(w.revoked, (std::vector<std::pair<int, int>>{
                           {StateSticker, 0}, {StateSticker, 1}, {StateSticker3D, 12}}));
  EXPECT_EQ(w.clearMarks, 1);
  for (const auto& o : w.mgr->stickerList) EXPECT_FALSE(o.get());
  for (const auto& o : w.mgr->sticker3DList) EXPECT_FALSE(o.get());
  EXPECT_EQ(w.game->GameSelectCount, 0);
  EXPECT_FALSE(w.game->IsSelect);
  w.mgr->UnDoClick();
  EXPECT_EQ(w.revoked.size(), 3u) << "stickers already gone are skipped";
  EXPECT_EQ(w.game->GameSelectCount, 0) << "the selection is uncounted once";
}

// The same drag is made twice and only the mode differs, so the mode alone decides whether the
// sticker moves. The target is at x = 0.08, inside the case's half width of 0.2, so the release
// does not count as dropping the sticker off.
TEST(StickerMgrTest, DraggingMovesAStickerOnlyInStickerMode) {
  StickerWorld w;
  w.mgr->ChooseSticker(0);
  engine::GameObject* sticker = w.mgr->stickerList[0].get();
  w.world.step(0.02f);
  const glm::vec3 start = sticker->transform().position();
  const glm::vec3 target = start + glm::vec3(0.08f, 0, 0.05f);

  w.mgr->curMode = Sticker_Model_Marker_Mgr::Mode::marker;
  w.drag(start, target);
  EXPECT_NEAR(glm::distance(sticker->transform().position(), start), 0, 1e-5f);

  w.mgr->curMode = Sticker_Model_Marker_Mgr::Mode::stickerModel;
  w.drag(start, target);
  EXPECT_NEAR(glm::distance(sticker->transform().position(), target), 0, 1e-3f);
  EXPECT_TRUE(w.revoked.empty());
}

// The case reaches 0.2 to each side, so a release at x = 0.5 has no model under it. Removal has to
// empty both the list's handle and cur_sticker and report the id once.
TEST(StickerMgrTest, AStickerDroppedOffTheModelIsRemoved) {
  StickerWorld w;
  w.mgr->ChooseSticker(2);
  engine::GameObject* sticker = w.mgr->stickerList[0].get();
  w.world.step(0.02f);
  const glm::vec3 start = sticker->transform().position();
  w.drag(start, start + glm::vec3(0.5f, 0, 0));  // past the case's edge
  w.world.step(0.02f);
  EXPECT_FALSE(w.mgr->stickerList[0].get());
  EXPECT_FALSE(w.mgr->cur_sticker.get());
  EXPECT_EQ(w.revoked, (std::vector<std::pair<int, int>>{{StateSticker, 2}}));
}

TEST(StickerMgrTest, TheSizeHandleScalesAndTurnsThePlacedSticker) {
  StickerWorld w;
  w.mgr->ChooseSticker(0);
  auto* decal = w.mgr->stickerList[0]->GetComponent<DecalCtr>();
  decal->sizeMin = 0.5f;
  decal->sizeMax = 3;
  w.world.step(0.02f);
  const glm::vec3 c = decal->transform().position();
  engine::PointerEventData e;
  e.position = w.screenOf(c + glm::vec3(0.02f, 0, 0));
  decal->OnBeginDragSizeBtn(e);
  e.position = w.screenOf(c + glm::vec3(0, 0, 0.04f));  // twice as far, a quarter turn on
  decal->OnDragSizeBtn(e);
  EXPECT_NEAR(decal->transform().localScale().x, 2, 1e-3f);
  EXPECT_NEAR(decal->transform().localScale().y, 2, 1e-3f);
  EXPECT_NEAR(decal->transform().localScale().z, 1, 1e-6f) << "the depth scale never changes";
  EXPECT_NEAR(decal->btnSize->transform().localScale().x, 0.25f, 1e-3f);
  EXPECT_NEAR(stickerTurn(decal->transform().rotation()), 270, 0.1f);

  e.position = w.screenOf(c);  // a handle pressed at the centre changes nothing
  decal->OnBeginDragSizeBtn(e);
  decal->OnDragSizeBtn(e);
  EXPECT_NEAR(decal->transform().localScale().x, 2, 1e-3f);
}

TEST(StickerMgrTest, MarkerModeLetsThePenDrawAndStickerModeHidesIt) {
  StickerWorld w;
  engine::Image layer(8, 8), black(2, 2, {0, 0, 0, 0}), brush(2, 2, {255, 255, 255, 255});
  std::vector<bool> shown;
  Draw_Alpha::Hooks hooks;
  hooks.createPen = [](float) { return Draw_Alpha::Pen{}; };
  hooks.showPen = [&](bool s) { shown.push_back(s); };
  Draw_Alpha marker({&layer, &black, &brush}, hooks);
  // The marker is given pointers to these pictures, so they are declared before it and outlive it.
  auto colour = std::make_shared<PaintColor>();
  colour->OriginColor = {0, 1, 0, 1};
  marker.MarkColorDic.set(7, colour);
  w.mgr->markerCtr = &marker;
  // A toggle also reports being switched off; that call must leave the mode alone, or the tab
  // being left would override the one being opened.
  w.mgr->ToMarkerMode(false);
  EXPECT_EQ(w.mgr->curMode, Sticker_Model_Marker_Mgr::Mode::stickerModel) << "only on turning on";
  w.mgr->ToMarkerMode(true);
  EXPECT_EQ(w.mgr->curMode, Sticker_Model_Marker_Mgr::Mode::marker);
  EXPECT_TRUE(marker.canDraw);
  // The dictionary holds the single id 7, so entering marker mode has to pick it and take its
  // OriginColor as the tint without a colour being chosen first.
  EXPECT_EQ(marker.curMarkId, 7);
  EXPECT_EQ(marker.tint(), Rgba(0, 1, 0, 1));
  w.mgr->ToStickerlMode(true);
  EXPECT_FALSE(marker.canDraw);
  EXPECT_EQ(w.mgr->curMode, Sticker_Model_Marker_Mgr::Mode::stickerModel);
}

// Disabling the panel switches off the sticker components but leaves the objects on the case, so
// the decoration stays visible while it can no longer be moved or dropped.
TEST(StickerMgrTest, DisablingThePanelFreezesTheStickers) {
  StickerWorld w;
  w.mgr->ChooseSticker(0);
  w.mgr->Choose3dModel(10);
  w.world.step(0.02f);
  w.mgr->gameObject().SetActive(false);
  EXPECT_FALSE(w.mgr->stickerList[0]->GetComponent<DecalCtr>()->enabled());
  EXPECT_FALSE(w.mgr->sticker3DList[0]->GetComponent<ModelCtr>()->enabled());
  EXPECT_FALSE(w.game->IsSelect);
  // Sticker mode is set by hand so that the mode cannot be what stops the drag; only the disabled
  // component can.
  w.mgr->curMode = Sticker_Model_Marker_Mgr::Mode::stickerModel;
  engine::GameObject* sticker = w.mgr->stickerList[0].get();
  const glm::vec3 start = sticker->transform().position();
  w.drag(start, start + glm::vec3(0.5f, 0, 0));
  w.world.step(0.02f);
  EXPECT_TRUE(w.mgr->stickerList[0].get()) << "a frozen sticker is not dropped off";
}

// The button is assigned before the panel becomes active, so the manager can attach to its click.
// This second manager has no stickers, yet its undo still sends ClearMark, and that count is what
// shows the click arrived.
TEST(StickerMgrTest, TheUndoButtonUndoes) {
  StickerWorld w;
  engine::GameObject* undo = w.world.CreateGameObject("Undo");
  auto* button = undo->AddComponent<engine::Button>();
  engine::GameObject* panel = w.world.CreateGameObject("Panel2");
  panel->SetActive(false);
  auto* mgr = panel->AddComponent<Sticker_Model_Marker_Mgr>();
  mgr->hooks = w.mgr->hooks;
  mgr->unDoButton = undo;
  panel->SetActive(true);
  w.world.step(0.02f);
  button->onClick.invoke();
  EXPECT_EQ(w.clearMarks, 1);
}

// Toggles and panels are matched by index. In a toggle the first child is the look when chosen and
// the second the look when not, so their order of creation matters.
TEST(StickerTabsTest, ToggleStickerShowsTheChosenPanelAndLook) {
  engine::World world;
  auto* bar = world.CreateGameObject("Tabs")->AddComponent<ToggleSticker>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* toggle = world.CreateGameObject("Toggle");
    for (const char* look : {"On", "Off"})
      world.CreateGameObject(look)->transform().SetParent(&toggle->transform());
    bar->toggles.push_back(toggle);
    bar->stickers.push_back(world.CreateGameObject("Panel"));
  }
  bar->Select(1);
  for (int i = 0; i < 3; ++i) {
    const bool on = i == 1;
    EXPECT_EQ(bar->toggles[i]->transform().GetChild(0)->gameObject().activeSelf(), on) << i;
    EXPECT_EQ(bar->toggles[i]->transform().GetChild(1)->gameObject().activeSelf(), !on) << i;
    EXPECT_EQ(bar->stickers[i]->activeSelf(), on) << i;
  }
}

// The chosen button takes the size of background, 120 by 60, and the other has that of check, 90
// by 50. Both start at 90 by 50, so the first check proves a real change. The third child is the
// mark shown on the chosen button only, and buttons pair with lists by index.
TEST(StickerTabsTest, StickerButtonAniSizesTheChosenButton) {
  engine::World world;
  engine::GameObject* row = world.CreateGameObject("Row");
  row->AddComponent<engine::RectTransform>();
  auto* bar = row->AddComponent<StickerButtonAni>();
  auto sized = [&](const char* name, glm::vec2 size) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->AddComponent<engine::RectTransform>()->sizeDelta = size;
    return o;
  };
  bar->background = sized("background", {120, 60});
  bar->check = sized("check", {90, 50});
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* b = sized("Button", {90, 50});
    b->transform().SetParent(&row->transform());
    b->AddComponent<engine::Button>();
    for (const char* child : {"Icon", "Label", "Mark"})
      world.CreateGameObject(child)->transform().SetParent(&b->transform());
    bar->buttonList.push_back(b);
    bar->selectList.push_back(world.CreateGameObject("List"));
  }
  // The click is invoked only after a step, so the bar has had a frame to attach its handlers.
  world.step(0.02f);
  bar->buttonList[1]->GetComponent<engine::Button>()->onClick.invoke();
  EXPECT_EQ(bar->buttonList[1]->GetComponent<engine::RectTransform>()->sizeDelta,
            glm::vec2(120, 60));
  EXPECT_EQ(bar->buttonList[0]->GetComponent<engine::RectTransform>()->sizeDelta,
            glm::vec2(90, 50));
  EXPECT_TRUE(bar->buttonList[1]->transform().GetChild(2)->gameObject().activeSelf());
  EXPECT_FALSE(bar->buttonList[0]->transform().GetChild(2)->gameObject().activeSelf());
  EXPECT_TRUE(bar->selectList[1]->activeSelf());
  EXPECT_FALSE(bar->selectList[0]->activeSelf());
}

// The model starts with one child and gains two stickers; after ClearAll the child count has to be
// back at 1, with the original child still in first place.
TEST(StickerMgrTest, ClearAllKeepsOnlyTheModelsFirstChild) {
  StickerWorld w;
  w.mgr->ChooseSticker(0);
  w.mgr->ChooseSticker(1);
  w.mgr->ClearAll();
  w.world.step(0.02f);
  EXPECT_EQ(w.model->transform().childCount(), 1);
  EXPECT_EQ(w.model->transform().GetChild(0)->gameObject().name(), "first child");
  EXPECT_FALSE(w.mgr->cur_sticker.get());
}

}  // namespace
}  // namespace game
