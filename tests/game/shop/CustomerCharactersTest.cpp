/*
 * Checks the shop's customer figures and the bubbles, bars and offers around them by building
 * small object trees in code, stepping simulated time and reading the outcome from transforms,
 * game state, saved values and the log. Two fixtures split the work: one assembles an animated
 * figure, the other a set of tappable bubbles on the canvas. Component fields are wired by hand,
 * so whatever a component reads at start or on showing must be set before the first frame or
 * before the object is activated. Where an assertion follows a call with no time step between, the
 * effect has to happen inside that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/TemplateIndex.h"
#include "game/core/EventCenter.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveListClass.h"
#include "game/shop/AnimationEvent.h"
#include "game/shop/ClickExpression.h"
#include "game/shop/DefaultFont.h"
#include "game/shop/Dissolve.h"
#include "game/shop/ExpressionAni.h"
#include "game/shop/ExpressionCoin.h"
#include "game/shop/FontImageBox.h"
#include "game/shop/FontImageSelect.h"
#include "game/shop/HomePageSlider.h"
#include "game/shop/OrderCanvas.h"
#include "game/shop/RoleAnimation.h"
#include "game/shop/RoleAnimator.h"
#include "game/shop/TreasureAnimation.h"
#include "tests/game/shop/ShopFixture.h"

namespace game::testing {
namespace {

// Keeps no state of its own: each call to figure() adds another independent figure to the world,
// so a test can hold two side by side.
class Characters : public ShopWorld {
 protected:
  // A figure with an arm, a vomit cloud and the two hand anchors.
  RoleAnimation* figure(int sexIndex) {
    // The tree is Role/Model/Arm, with the animator and the event receiver both on Model; the arm
    // is later looked up by the path Model/Arm, so these names matter. The hands and the cloud
    // stand outside the tree, since the tests read only their children or their active state.
    engine::GameObject* root = world->CreateGameObject("Role");
    auto* role = root->AddComponent<RoleAnimation>();
    role->sexIndex = sexIndex;
    engine::GameObject* model = world->CreateGameObject("Model");
    model->transform().SetParent(&root->transform(), false);
    engine::GameObject* arm = world->CreateGameObject("Arm");
    arm->transform().SetParent(&model->transform(), false);
    // A rest position away from zero lets a test tell a part that kept its place from one reset to
    // the origin.
    arm->transform().setLocalPosition({0.1f, 0.5f, 0.0f});
    auto* animator = model->AddComponent<RoleAnimator>();
    auto clips = std::make_shared<AnimationClips>();
    // Idle1 keys no part, while Wave turns the arm from 0 to 90 degrees about z in one second.
    // Going from Wave back to Idle1 therefore shows what becomes of a part that the new state
    // leaves out.
    clips->push_back({"Idle1", 1.0f, true, "", {}, {}});
    clips->push_back(
        {"Wave", 1.0f, true, "", {{"Arm", {{0.0f, {}, {}}, {1.0f, {0, 0, 90}, {}}}}}, {}});
    // The cloud test is timed against these two events, at 0.8 s and 3.4 s; changing either means
    // changing its waits too.
    clips->push_back({"Vomiting", 4.0f, false, "", {}, {{0.8f, "ShowVomit"}, {3.4f, "VomitEnds"}}});
    animator->clips = clips;
    auto* events = model->AddComponent<AnimationEvent>();
    events->animator = animator;
    events->skeletonAnimation = world->CreateGameObject("Cloud");
    events->skeletonAnimation->SetActive(false);
    role->animator = animator;
    role->phoneTransform = world->CreateGameObject("Hand");
    role->handleTransform = world->CreateGameObject("HandleHand");
    return role;
  }
};

TEST_F(Characters, AStateSwitchesAtOnceMovesItsPartsAndRestsThemAfter) {
  RoleAnimation* role = figure(0);
  frames(1);
  EXPECT_EQ(role->state(), "Idle1") << "the default state at start";
  engine::Transform* arm = role->transform().Find("Model/Arm");
  role->Leave();
  EXPECT_EQ(role->state(), "Wave");
  seconds(0.5f);
  // Half of the one-second turn is 90 * 0.5 = 45 degrees. The tolerance of 3 degrees equals about
  // 0.03 s of the clip, which leaves room for the length of a frame.
  EXPECT_NEAR(arm->localEulerAngles().z, 45.0f, 3.0f);
  // Wave keys rotation only, so the arm's position must not be overwritten with zero.
  EXPECT_EQ(arm->localPosition(), glm::vec3(0.1f, 0.5f, 0.0f));
  role->Idle1();
  frames(1);
  EXPECT_NEAR(arm->localEulerAngles().z, 0.0f, 0.01f) << "a part the state does not key rests";
  // A name without a clip leaves the current state in place and ends up in the log, where a
  // misspelt state can be found.
  role->PlayAnimation("NoSuchState");
  EXPECT_EQ(role->state(), "Idle1");
  EXPECT_TRUE(log.contains("NoSuchState"));

  // This switches off the model that carries the animator, not the role's root, so the role itself
  // can still take the call.
  role->animator->gameObject().SetActive(false);
  role->Leave();
  EXPECT_EQ(role->state(), "Idle1") << "an inactive character plays nothing";
}

TEST_F(Characters, TheVomitEventSpeaksInTheCustomersVoiceAndShowsTheCloudForItsTime) {
  for (int sex : {0, 1}) {
    // The first figure stays in the world during the second pass, but each pass looks for
    // different log text, so the second cannot succeed on the line of the first.
    RoleAnimation* role = figure(sex);
    frames(1);
    auto* events = role->animator->GetComponent<AnimationEvent>();
    role->Vomiting();
    // The waits add up to 0.75, 0.85 and 3.55 s: just before the event at 0.8 s, just after it,
    // and just after the one at 3.4 s.
    seconds(0.75f);
    EXPECT_FALSE(events->skeletonAnimation->activeSelf());
    seconds(0.1f);
    EXPECT_TRUE(events->skeletonAnimation->activeSelf());
    EXPECT_TRUE(log.contains(sex ? "talk F_Vomit" : "talk M_Vomit"));
    seconds(2.7f);
    EXPECT_FALSE(events->skeletonAnimation->activeSelf());
  }
}

TEST_F(Characters, AFinishedCaseGoesToTheHandOfItsKindAndNothingHappensWithoutOne) {
  RoleAnimation* role = figure(1);
  frames(1);
  // Without a finished piece the call must return quietly and leave the hand empty.
  role->CreatePhone(nullptr);
  EXPECT_EQ(role->phoneTransform->transform().childCount(), 0);
  engine::GameObject* piece = world->CreateGameObject("Case");
  world->CreateGameObject("Back")->transform().SetParent(&piece->transform(), false);
  // The piece is placed off the origin and hidden, so the checks on the copy prove that its
  // position is zeroed and that it is switched on, rather than both being carried over.
  piece->transform().setLocalPosition({3.0f, 3.0f, 3.0f});
  piece->SetActive(false);
  // The same piece is handed over twice under different kinds. One child on each anchor shows that
  // the kind picks the hand; using one hand for both would give counts of 2 and 0.
  for (int kind : {0, 2}) {
    game->ModeIndex = kind;
    role->CreatePhone(piece);
  }
  ASSERT_EQ(role->phoneTransform->transform().childCount(), 1);
  ASSERT_EQ(role->handleTransform->transform().childCount(), 1);
  engine::Transform* copy = role->handleTransform->transform().GetChild(0);
  EXPECT_EQ(copy->localPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(copy->gameObject().activeSelf());
  // The child comes along, so the whole tree under the piece is copied and not just its top
  // object.
  EXPECT_NE(copy->Find("Back"), nullptr);
  EXPECT_FALSE(piece->activeSelf()) << "the kept piece stays hidden";
}

TEST_F(Characters, ADirtyPhoneGoesOnlyToACharacterWithItsOwnAnchor) {
  addTemplate(*world, "prefabs/Model/Phone/Phone1",
              [](engine::World& w) { return w.CreateGameObject("Phone1"); });
  // The two figures differ only in phoneTransform17, which stays unset on the first. No frame runs
  // before the broadcast, so a figure has to be listening as soon as its component is added.
  RoleAnimation* plain = figure(0);
  RoleAnimation* holder = figure(1);
  holder->phoneTransform17 = world->CreateGameObject("Anchor17");
  game->ModeIndex = 0;
  EventCenter::Broadcast(EventType::HoldingPhone, int32_t{0});
  EXPECT_EQ(holder->phoneTransform17->transform().childCount(), 1);
  // A figure without the special anchor ignores the event; it does not fall back to its ordinary
  // hand.
  EXPECT_EQ(plain->phoneTransform->transform().childCount(), 0);
  EventCenter::Broadcast(EventType::HoldingPhone, int32_t{9});  // no such model: logged
  // The unknown number neither adds a second model nor removes the one already held.
  EXPECT_EQ(holder->phoneTransform17->transform().childCount(), 1);
  EXPECT_TRUE(log.contains("no dirty phone 9"));
}

// Builds its interface pieces under the canvas supplied by the base fixture; bubbleSet() and tap()
// serve the tests about tapping, and the other tests assemble their own parts.
class Bubbles : public ShopWorld {
 protected:
  ClickExpression* bubbleSet(int count) {
    // The set stays inactive while it is filled, so that by the time it is shown the button list
    // is complete and a test has had the chance to change positions or colours.
    engine::GameObject* set = element("Set", *canvas);
    set->SetActive(false);  // shown by the test
    auto* clicks = set->AddComponent<ClickExpression>();
    for (int i = 0; i < count; ++i) {
      engine::GameObject* b = element("Bubble", *set);
      b->AddComponent<engine::UiImage>();
      auto* ani = b->AddComponent<ExpressionAni>();
      ani->image = b->GetComponent<engine::UiImage>();
      b->AddComponent<ExpressionCoin>()->num = 0;
      clicks->curButtonList.emplace_back(b->AddComponent<engine::Button>());
    }
    return clicks;
  }
  // Fires the click event directly, with no pointer input involved, so a repeated tap reaches
  // whatever listeners are still attached. The index must be below the count given to bubbleSet().
  void tap(ClickExpression& set, int i) { set.curButtonList[i]->onClick.invoke(); }
};

TEST_F(Bubbles, EachBubbleCountsAndPaysOnceAndTheLastEndsTheVisit) {
  int ends = 0;
  // The callback below holds a reference to the counter and is registered against this owner.
  // Being declared after the counter, the owner is destroyed before it.
  engine::Lifetime owner;
  EventCenter::AddListener(EventType::GameOverRole, owner.ref(), CallBack<>([&] { ++ends; }));
  ClickExpression* set = bubbleSet(3);
  set->gameObject().SetActive(true);
  const int32_t coins = game->GoldCoinCount;
  tap(*set, 0);
  tap(*set, 0);
  tap(*set, 1);
  // Three taps on two different bubbles count as two, because the repeated tap on the first is
  // ignored.
  EXPECT_EQ(set->curClickIndex, 2);
  EXPECT_EQ(ends, 0);
  // The third distinct bubble completes the set, and the end of the visit is announced within the
  // tap itself.
  tap(*set, 2);
  EXPECT_EQ(ends, 1);
  seconds(3.0f);
  EXPECT_EQ(set->curButtonList[0]->GetComponent<engine::UiImage>()->color.a, 0.0f);

  // Shown again for the next customer, the set counts from nothing.
  set->gameObject().SetActive(false);
  set->gameObject().SetActive(true);
  // Every bubble was used up in the first showing, so a second end of visit is possible only if
  // showing the set clears both the count and the marks on the bubbles.
  tap(*set, 0);
  tap(*set, 1);
  tap(*set, 2);
  EXPECT_EQ(ends, 2);
  EventCenter::Broadcast(EventType::AllExpressionHide);
  // Hiding the expressions detaches the click handlers, so later taps have nothing to call.
  EXPECT_EQ(set->curButtonList[0]->onClick.listenerCount(), 0u);
  seconds(1.0f);
  world->Destroy(&set->gameObject());  // the bubbles pay what their coins have not brought yet
  frames(1);
  // Three bubbles over two showings make six paid taps of 10 coins each. Had the repeated tap been
  // paid as well, the gain would be 70.
  EXPECT_EQ(game->GoldCoinCount, coins + 60);
}

TEST_F(Bubbles, ABubblePopsOutToItsPlaceAndFadesIn) {
  ClickExpression* set = bubbleSet(1);
  engine::GameObject& bubble = set->curButtonList[0]->gameObject();
  // The place set before showing is the target of the movement: activation puts the bubble at the
  // origin at once, and it then travels back to this point.
  bubble.transform().setLocalPosition({40.0f, 20.0f, 0.0f});
  auto* image = bubble.GetComponent<engine::UiImage>();
  image->color.a = 0.0f;
  set->gameObject().SetActive(true);
  EXPECT_EQ(bubble.transform().localPosition(), glm::vec3(0.0f));
  // The movement is over after 0.6 s, while fade and scale are checked later, at 1.1 s in total.
  seconds(0.6f);
  EXPECT_NEAR(bubble.transform().localPosition().x, 40.0f, 0.01f);
  seconds(0.5f);
  EXPECT_NEAR(image->color.a, 1.0f, 0.01f);
  EXPECT_NEAR(bubble.transform().localScale().x, 1.0f, 0.01f);
  seconds(3.0f);  // drifting by at most the second amplitude
  EXPECT_LE(glm::length(glm::vec2(bubble.transform().localPosition()) - glm::vec2(40, 20)), 45.0f);
}

TEST_F(Bubbles, TheRevealIsPacedByTheVoiceLineAndStartsOverAtEachShowing) {
  engine::GameObject* bubble = element("Bubble", *canvas);
  auto* dissolve = bubble->AddComponent<Dissolve>();
  // The order of this list is the order of the reveal: each cover shrinks from its full width of
  // 300 to nothing before the next one starts.
  for (int i = 0; i < 3; ++i)
    dissolve->rectTransforms.emplace_back(
        element("Cover", *bubble, {300.0f, 40.0f})->GetComponent<engine::RectTransform>());
  bubble->SetActive(false);
  struct Case {
    float line;
    float perCover;
  };
  // The line's length is shared among the three covers: 3.0 s gives 1 s each and 1.5 s gives 0.5
  // s. A length of zero falls back to 1 s per cover instead of revealing everything at once.
  for (const Case c : {Case{3.0f, 1.0f}, Case{0.0f, 1.0f}, Case{1.5f, 0.5f}}) {
    SCOPED_TRACE(c.line);
    bubble->SetActive(true);
    // Since the length arrives after activation, the reveal must not fix its pace at the moment of
    // showing.
    dissolve->Duration = c.line;  // set by the bubble after showing it
    // From the second case on, this cover was at width 0 when the bubble was hidden, so a full
    // width here proves that showing resets it.
    EXPECT_EQ(dissolve->rectTransforms[0]->sizeDelta.x, 300.0f);
    // After one and a half covers the first is gone and the second is about half open; two more
    // make three and a half, enough to finish the third.
    seconds(c.perCover * 1.5f);
    EXPECT_EQ(dissolve->rectTransforms[0]->sizeDelta.x, 0.0f);
    EXPECT_GT(dissolve->rectTransforms[1]->sizeDelta.x, 0.0f);
    EXPECT_LT(dissolve->rectTransforms[1]->sizeDelta.x, 300.0f);
    seconds(c.perCover * 2.0f);
    EXPECT_EQ(dissolve->rectTransforms[2]->sizeDelta.x, 0.0f);
    bubble->SetActive(false);
  }
}

TEST_F(Bubbles, TheTreasurePercentSitsWhereItsDigitsFitAndDoesNotDrift) {
  auto* slider = element("Slider", *canvas)->AddComponent<HomePageSlider>();
  slider->parent = element("Digits", *canvas);
  slider->parent->transform().setLocalPosition({100.0f, 7.0f, 0.0f});
  struct Case {
    float value;
    float x;
  };
  // The cases cover two digits (25), three (100) and one (5). The last two repeat 25 and must both
  // land on 108, which fails if an offset is added to the current position instead of being worked
  // out from the starting one.
  for (const Case c : {Case{0.25f, 108.0f}, Case{1.0f, 116.0f}, Case{0.05f, -5.0f},
                       Case{0.25f, 108.0f}, Case{0.25f, 108.0f}}) {
    SCOPED_TRACE(c.value);
    slider->SetSliderValue(c.value);
    EXPECT_EQ(slider->parent->transform().localPosition(), glm::vec3(c.x, 7.0f, 0.0f));
  }
}

TEST_F(Bubbles, OpeningTheFullChestEmptiesTheBarBeforeTheRewardPage) {
  // The bar must be full before the slider starts, because the frame below is where it finds a
  // full chest and sets it wiggling.
  game->CurSliderValue = 1.0f;
  auto* slider = element("Slider", *canvas)->AddComponent<HomePageSlider>();
  slider->rewardButton = element("Chest", *canvas)->AddComponent<engine::Button>();
  slider->treasureAnimation = element("Preview", *canvas)->AddComponent<TreasureAnimation>();
  frames(1);
  EXPECT_TRUE(slider->treasureAnimation->wiggling()) << "a full chest wiggles";
  slider->rewardButton->onClick.invoke();
  EXPECT_EQ(game->CurSliderValue, 0.0f);
  // The default of -1 tells a saved zero from a value that was not saved at all.
  EXPECT_EQ(QXLocalStorage::getFloatItem("CurSliderValue", -1.0f), 0.0f);
}

TEST_F(Bubbles, AnAuctionOfferIsAnsweredOnceAndARefusalIsNotOfferedAgain) {
  auto* offer = world->CreateGameObject("OrderCanvas")->AddComponent<OrderCanvas>();
  offer->acceptButton = element("Accept", *canvas)->AddComponent<engine::Button>();
  offer->skipButton = element("Skip", *canvas)->AddComponent<engine::Button>();
  int reports = 0;
  gameLinks().reportLevel = [&](std::string_view, int, std::string_view) { ++reports; };
  // The order is marked as an auction before the frame in which the offer starts.
  game->CurDayLevelInfos.CurLevelInfos.IsAuction = 1;
  frames(1);
  offer->skipButton->onClick.invoke();
  // The skip has already answered this offer, so accepting afterwards must neither restore the
  // auction nor send a report.
  offer->acceptButton->onClick.invoke();
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.IsAuction, 0);
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveListClass::IsFinishAuction, 0), 1);
  EXPECT_EQ(reports, 0);

  // A new canvas can be answered again, so the answered state belongs to the canvas and not to the
  // game. It has no skip button, and starting must cope with that.
  auto* again = world->CreateGameObject("OrderCanvas")->AddComponent<OrderCanvas>();
  again->acceptButton = element("Accept", *canvas)->AddComponent<engine::Button>();
  frames(1);
  again->acceptButton->onClick.invoke();
  again->acceptButton->onClick.invoke();
  EXPECT_EQ(game->CurDayLevelInfos.CurLevelInfos.IsAuction, 1) << "accepting marks the auction";
  EXPECT_EQ(reports, 1);
}

TEST_F(Bubbles, EachBubbleSaysTheLineOfItsOrderInTheCustomersVoice) {
  engine::GameObject* holder = element("Bubbles", *canvas);
  auto* box = element("Box", *holder)->AddComponent<FontImageBox>();
  // The lists get three empty entries each, so that picking an image by index has something to
  // land on.
  box->fontVIPImages.resize(3);
  box->fontCleanImages.resize(3);
  auto* select = element("Select", *holder)->AddComponent<FontImageSelect>();
  select->fontImages.resize(3);
  engine::GameObject* plain = element("Plain", *holder);
  plain->SetActive(false);
  // Added while the object is hidden, so the line is spoken when the loop shows it and not here.
  plain->AddComponent<DefaultFont>();
  Level_Info& order = game->CurDayLevelInfos.CurLevelInfos;
  struct Case {
    const char* sex;
    int vip, clean, kind;
    const char* line;  // a line that starts so
  };
  // VIP and cleaning orders have lines of their own; otherwise the number is the kind plus one, so
  // kind 0 says DIY1 and kind 2 says DIY3. The sex string supplies the letter in front.
  const Case cases[] = {{"M", 1, 0, 0, "talk M_VIP"},
                        {"F", 0, 1, 0, "talk F_Clean"},
                        {"F", 0, 0, 0, "talk F_DIY1"},
                        {"M", 0, 0, 2, "talk M_DIY3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    game->Sex = c.sex;
    order.IsVIP = c.vip;
    order.CleanIndex = c.clean;
    game->ModeIndex = c.kind;
    // Remembering the length of the log limits the search to what this case adds, so lines from
    // earlier cases cannot satisfy it.
    const size_t before = log.lines().size();
    if (c.vip || c.clean) {
      box->gameObject().SetActive(true);
      EXPECT_TRUE(box->FontImageBoxShow());
    } else if (c.kind == 0) {
      select->FontImageSelectShow();
    } else {
      plain->SetActive(true);
      plain->SetActive(false);
    }
    const std::vector<std::string> said(log.lines().begin() + before, log.lines().end());
    EXPECT_TRUE(std::ranges::any_of(
        said, [&](const std::string& l) { return l.find(c.line) != std::string::npos; }));
  }
  order.IsVIP = order.CleanIndex = 0;
  // For an order that is neither VIP nor cleaning, the box declines by returning false and leaves
  // itself hidden, so the caller can turn to another bubble.
  EXPECT_FALSE(box->FontImageBoxShow());
  EXPECT_FALSE(box->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
