/*
 * Checks how a pendant is hung on a phone case and dragged along it. A table test covers the
 * resting place by model kind and shell. The fixture then builds a case, a camera and a GuaShiMgr
 * panel, whose SelectGuaShi creates a pendant from a template, while the GuaShiCtr on the
 * pendant's anchor follows the pointer. Both sides meet in GameController's SlidingControl, which
 * is off while a pendant is held so that the same drag does not also turn the case.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/Button.h"
#include "game/modes/GuaShiCtr.h"
#include "game/modes/GuaShiMgr.h"
#include "tests/game/modes/StageFixture.h"

namespace game {
namespace {

// Kinds 0 and 2 share one depth and kind 1 has its own. A shell moves the pendant further out,
// from 0.0067 to 0.0075, or from 0.0014 to 0.0042 for kind 1. The comparison is exact, so the
// function has to return these very values.
TEST(PendantPlace, HangsByKindAndShell) {
  struct Case {
    int kind;
    bool shell;
    float z;
  } cases[] = {{0, false, 0.0067f}, {2, false, 0.0067f}, {1, false, 0.0014f},
               {0, true, 0.0075f},  {2, true, 0.0075f},  {1, true, 0.0042f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " shell " << c.shell);
    EXPECT_EQ(pendantPlace(c.kind, c.shell), glm::vec3(0.0f, 0.1f, c.z));
  }
}

// A case standing before the camera on layer 9, turned a quarter about its depth axis so that
// parent space and world space differ, and a pendant panel with one pendant template whose anchor
// is a ball on the pendant layer and whose chain is one hinged body.
class PendantTest : public testing::StageTest {
 protected:
  static constexpr const char* kPath = "prefabs/guashi/guashi1";

  void SetUp() override {
    StageTest::SetUp();
    camera->transform().setPosition({0, 0, 2});
    camera->transform().setEulerAngles({0, 180, 0});
    game->ModeIndex = 0;
    game->SlidingControl = true;
    caseObject = world.CreateGameObject("Case");
    caseObject->setLayer(GuaShiCtr::kCaseLayer);
    caseObject->transform().setEulerAngles({0, 0, 90});
    caseObject->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.01f};
    world.templates().add(kPath, [](engine::World& w) {
      // The order of the two children matters: the tests find the anchor as child 0 and the hinged
      // body as child 1.
      engine::GameObject* root = w.CreateGameObject("guashi1");
      engine::GameObject* anchor = w.CreateGameObject("Anchor");
      anchor->transform().SetParent(&root->transform(), false);
      anchor->setLayer(GuaShiCtr::kPendantLayer);
      anchor->AddComponent<engine::SphereCollider>()->radius = 0.05f;
      anchor->AddComponent<GuaShiCtr>();
      engine::GameObject* charm = w.CreateGameObject("Charm");
      charm->transform().SetParent(&root->transform(), false);
      charm->transform().setLocalPosition({0, -0.1f, 0});
      charm->AddComponent<engine::SphereCollider>()->radius = 0.02f;
      charm->AddComponent<engine::Rigidbody>();
      return root;
    });
    panel = world.CreateGameObject("panel_guashi");
    // The panel stays inactive until its hooks are set, because activating it already enters the
    // pendant step and calls showRecommend. With the hook set later, that call would be missed.
    panel->SetActive(false);
    mgr = panel->AddComponent<GuaShiMgr>();
    mgr->hooks = {};
    mgr->hooks.showRecommend = [this](int state, bool clear) {
      recommended = state;
      EXPECT_TRUE(clear);
    };
    panel->SetActive(true);
    auto entry = std::make_shared<PaintColor>();
    entry->Sticker = kPath;
    // 3 is the one id in the dictionary, which makes 8 an unknown id in the refusal test.
    mgr->PendantDic.set(3, entry);
  }
  // Follows the order of a real choice: create the pendant, put it under the case, then let
  // SetHeight give it its place relative to that parent. The frame lets the new components start
  // before a test drags them.
  engine::GameObject* hang() {
    EXPECT_TRUE(mgr->SelectGuaShi(3));
    engine::GameObject* pendant = mgr->guashi.get();
    pendant->transform().SetParent(&caseObject->transform(), false);
    mgr->SetHeight();
    frame(1, 0.02f);
    return pendant;
  }
  GuaShiCtr* anchorOf(engine::GameObject* pendant) {
    return pendant->transform().GetChild(0)->gameObject().GetComponent<GuaShiCtr>();
  }
  glm::vec2 screenOf(glm::vec3 point) {
    const glm::vec3 s = engine::CameraComponent::main(world)->WorldToScreenPoint(point);
    return {s.x, s.y};
  }
  // Press at `from`, move to `to` and hold there, release; frames between each.
  void drag(glm::vec2 from, glm::vec2 to, const std::function<void()>& whileHeld = {}) {
    moveTo(from);
    frame(1, 0.02f);
    press(from);
    frame(1, 0.02f);
    moveTo(to);
    frame(1, 0.02f);
    if (whileHeld) whileHeld();
    release(to);
    frame(1, 0.02f);
  }

  engine::GameObject* caseObject = nullptr;
  engine::GameObject* panel = nullptr;
  GuaShiMgr* mgr = nullptr;
  int recommended = -1;
};

TEST_F(PendantTest, OpeningThePanelEntersThePendantStep) {
  EXPECT_EQ(game->CurState, StatePendant);
  EXPECT_EQ(recommended, StatePendant);
}

TEST_F(PendantTest, ChoosingReplacesThePendantAndUnknownIdsAreRefused) {
  engine::GameObject* first = hang();
  EXPECT_EQ(first->transform().localPosition(), glm::vec3(0, 0.1f, 0.0067f));
  engine::GameObject* second = hang();
  EXPECT_NE(first, second);
  EXPECT_FALSE(mgr->SelectGuaShi(8));
  EXPECT_EQ(mgr->guashi.get(), second);  // a refused id keeps the pendant
  // The replaced pendant is counted after a frame has passed. One GuaShiCtr left means that
  // choosing again does not leave the old pendant in the world.
  frame(1, 0.02f);
  EXPECT_EQ(world.FindObjectsOfType<GuaShiCtr>().size(), 1u);
}

// A drag has to begin on the pendant and stay over the case. The second row presses on the case
// about 0.5 away from the anchor, whose ball has a radius of 0.05, so the pendant is clearly
// missed. In the third row the pendant is held but the pointer moves over a button, and the anchor
// stays where it was.
TEST_F(PendantTest, DraggingMovesTheAnchorOnlyFromThePendantAndOverTheCase) {
  image("Button", canvas, {0, 0}, {150, 150})->gameObject().AddComponent<engine::Button>();
  struct Case {
    const char* name;
    bool fromPendant;
    bool overButton;
    bool moves;
  } cases[] = {
      {"from the pendant over the case", true, false, true},
      {"from the case", false, false, false},
      {"over a button", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* pendant = hang();
    GuaShiCtr* anchor = anchorOf(pendant);
    const glm::vec3 rest = anchor->transform().position();
    const glm::vec2 from = c.fromPendant ? screenOf(rest) : screenOf({-0.4f, -0.5f, 0.0f});
    // The pointer at the anchor's depth, so the anchor ends exactly under it.
    const glm::vec2 to = c.overButton ? glm::vec2(75, 75) : screenOf({0.3f, 0.2f, rest.z});
    bool turnable = true;
    drag(from, to, [&] { turnable = game->SlidingControl; });
    // Holding the pendant blocks turning even in the row where the anchor does not move, and the
    // release must always switch it back on.
    EXPECT_EQ(turnable, !c.fromPendant);  // the case does not turn under a pendant drag
    EXPECT_TRUE(game->SlidingControl);
    const glm::vec3 now = anchor->transform().position();
    if (c.moves) {
      // Under the finger although the case is turned, and back on the case's plane.
      EXPECT_NEAR(now.x, 0.3f, 1e-3f);
      EXPECT_NEAR(now.y, 0.2f, 1e-3f);
      EXPECT_NEAR(anchor->transform().localPosition().z, anchor->oriz, 1e-6f);
    } else {
      EXPECT_TRUE(testing::near(now, rest, 1e-4f));
    }
  }
}

TEST_F(PendantTest, ClosingStopsDraggingAndFreezesTheChainASecondLater) {
  engine::GameObject* pendant = hang();
  GuaShiCtr* anchor = anchorOf(pendant);
  mgr->CloseDrag();
  EXPECT_FALSE(anchor->canDrag);
  auto* body = pendant->transform().GetChild(1)->gameObject().GetComponent<engine::Rigidbody>();
  frame(40, 0.02f);
  EXPECT_EQ(body->settings.freeze, engine::FreezeNone);
  frame(15, 0.02f);
  EXPECT_EQ(body->settings.freeze, engine::FreezeAll);
  const glm::vec3 rest = anchor->transform().position();
  drag(screenOf(rest), screenOf({0.3f, 0.2f, 0.0f}));
  EXPECT_TRUE(testing::near(anchor->transform().position(), rest, 1e-4f));
}

}  // namespace
}  // namespace game
