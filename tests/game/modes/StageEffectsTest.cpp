/*
 * Checks the extras around a model: particle effects made and removed by broadcasts, the light
 * beneath it, turning objects, the rising liquid line and the pulsing badges. The fixture
 * registers two small templates by name, and effectOn gives those names to a CaseEffect on a
 * staged model, which then creates its objects from them. A test broadcasts an event, calls a
 * method or sets a field, steps the fake clock where time matters, and reads back transforms,
 * colours and active flags. The game controller, the shop and the stored sign-in day are shared
 * state, so tests set the values they depend on first.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/platform/Clock.h"
#include "engine/render/Particles.h"
#include "game/content/FashionReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/modes/BottomLight.h"
#include "game/modes/CaseEffect.h"
#include "game/modes/ParticleCase.h"
#include "game/modes/Rotate.h"
#include "game/modes/RotationAni.h"
#include "game/modes/UpDownChang.h"
#include "game/modes/mobliePhoneCase.h"
#include "tests/game/modes/StageFixture.h"

namespace game {
namespace {

using testing::facing;
using testing::kFrame;
using testing::near;

// Its alpha of 1 differs from the template floors' 0.5 and 0.25, which shows whether a floor kept
// its own alpha.
constexpr Rgba kTeal{0.1f, 0.7f, 0.6f, 1.0f};

class StageEffectsTest : public testing::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // A particle effect with two smokes, two half-transparent floors and the four singles.
    world.templates().add("test/CaseEffect", [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("CaseEffect");
      auto* effect = o->AddComponent<ParticleCase>();
      auto system = [&](const char* name, float alpha) {
        engine::GameObject* c = w.CreateGameObject(name);
        c->transform().SetParent(&o->transform(), false);
        auto* p = c->AddComponent<engine::ParticleSystem>();
        // Both ends of the colour range get the same alpha, so a test may check either one.
        p->startColorMin.a = p->startColorMax.a = alpha;
        return engine::Ref<engine::ParticleSystem>(p);
      };
      effect->colorSmokeList = {system("Smoke1", 1), system("Smoke2", 1)};
      effect->floorList = {system("Floor1", 0.5f), system("Floor2", 0.25f)};
      effect->bubbles = system("Bubbles", 1);
      effect->fireworks = system("Fireworks", 1);
      return o;
    });
    world.templates().add("test/BottomLight", [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("BottomLight");
      // x = 9 is far from the model's 1.663, so a light that was not moved under the model is
      // noticed. The phone kind keeps this y and z.
      o->transform().setPosition({9, 1.55f, 2.28f});
      return o;
    });
  }

  // Stages a model and adds the effect to its root. Each call overwrites root, so a test that
  // calls it again has to destroy the earlier root first.
  CaseEffect* effectOn(int kind) {
    stage(kind);
    auto* effect = root->AddComponent<CaseEffect>();
    effect->caseEffect = "test/CaseEffect";
    effect->bottomLight = "test/BottomLight";
    frame();  // starts it: the listeners go on
    return effect;
  }
  // Counts direct children only, by the name the template gives its object.
  int effectsUnder(engine::GameObject& o) {
    int n = 0;
    for (const engine::Transform* c : o.transform().children())
      n += c->gameObject().name() == "CaseEffect";
    return n;
  }
};

TEST_F(StageEffectsTest, ASecondColourReplacesTheEffectAndTheUndoRemovesIt) {
  CaseEffect* effect = effectOn(0);
  EventCenter::Broadcast(EventType::CreateCaseEffect, Rgba{1, 0, 0, 1});
  // No frame runs between the two broadcasts, so the second must replace an effect made in the
  // same frame.
  EventCenter::Broadcast(EventType::CreateCaseEffect, kTeal);
  frame();
  EXPECT_TRUE(game->IsCorrosion);
  EXPECT_EQ(effectsUnder(*root), 1);
  auto* particles = effect->curCaseEffect->GetComponent<ParticleCase>();
  EXPECT_EQ(particles->colorSmokeList[1]->startColorMax, kTeal);
  EXPECT_EQ(particles->bubbles->startColorMin, kTeal);
  // Floors take the red, green and blue of the new colour but keep their own alpha, unlike the
  // smokes and bubbles above.
  EXPECT_EQ(particles->floorList[0]->startColorMax, Rgba(0.1f, 0.7f, 0.6f, 0.5f));
  EXPECT_EQ(particles->floorList[1]->startColorMin, Rgba(0.1f, 0.7f, 0.6f, 0.25f));

  // Hiding only deactivates the object; the undo that follows must still find and remove it.
  effect->IsShowCaseEffect(false);
  EXPECT_FALSE(effect->curCaseEffect->activeSelf());
  EventCenter::Broadcast(EventType::DestroyCaseEffect);
  frame();
  EXPECT_FALSE(game->IsCorrosion);
  EXPECT_EQ(effectsUnder(*root), 0);
  EXPECT_FALSE(effect->curCaseEffect);

  // The component goes with its root, so effect must not be used from here on. A remaining
  // listener would set IsCorrosion again, as the first broadcast did.
  world.Destroy(root);
  frame();
  EventCenter::Broadcast(EventType::CreateCaseEffect, kTeal);  // nobody listens any more
  EXPECT_FALSE(game->IsCorrosion);
}

TEST_F(StageEffectsTest, ParticleColouringSurvivesAShortFloorList) {
  engine::GameObject* o = world.CreateGameObject("effect");
  auto* effect = o->AddComponent<ParticleCase>();
  effect->colorSmokeList = {o->AddComponent<engine::ParticleSystem>(),
                            o->AddComponent<engine::ParticleSystem>()};
  // One floor for two smokes, so a loop over the smokes must not index this list. The bubbles and
  // fireworks are left unset as well.
  effect->floorList = {o->AddComponent<engine::ParticleSystem>()};
  effect->SetColor(kTeal);
  EXPECT_EQ(effect->colorSmokeList[1]->startColorMin, kTeal);
  EXPECT_EQ(effect->floorList[0]->startColorMin, kTeal);
}

TEST_F(StageEffectsTest, TheLowHandleEffectSitsLower) {
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 3;
  // Only the handle kind together with model index 3 is lowered; kind 0 with the same index stays
  // at 0.
  for (const int kind : {0, 2}) {
    game->ModeIndex = kind;
    engine::GameObject* o = world.Instantiate("test/CaseEffect");
    frame();
    EXPECT_FLOAT_EQ(o->transform().localPosition().y, kind == 2 ? -0.0554f : 0.0f);
  }
}

TEST_F(StageEffectsTest, BottomLightIsMadeOnceUnderTheModelAndSwitched) {
  struct Case {
    int kind;
    // The phone kind takes only x from the model and keeps the template's y of 1.55. The handle
    // kind also takes the model's y of 1.47 and shrinks to 0.08 in x and y.
    glm::vec3 position, scale;
  } cases[] = {{0, {kOrigin.x, 1.55f, 2.28f}, glm::vec3(1)},
               {2, {kOrigin.x, kOrigin.y, 2.28f}, {0.08f, 0.08f, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CaseEffect* effect = effectOn(c.kind);
    effect->SetBottomLight(true);
    engine::GameObject* light = effect->curBottomLight.get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->transform().parent(), nullptr);
    EXPECT_TRUE(near(light->transform().position(), c.position));
    EXPECT_EQ(light->transform().localScale(), c.scale);
    effect->SetBottomLight(false);
    EXPECT_FALSE(light->activeSelf());
    effect->SetBottomLight(true);
    // The same pointer as before: switching on again must wake the existing light, not make a
    // second one.
    EXPECT_EQ(effect->curBottomLight.get(), light);
    EXPECT_TRUE(light->activeSelf());
    // The light has no parent, so destroying the root would leave it behind for the next kind.
    world.Destroy(light);
    world.Destroy(root);
    frame();
  }
}

TEST_F(StageEffectsTest, AnimatorsTurnAtTheirRates) {
  engine::GameObject* disc = world.CreateGameObject("disc");
  auto* bottom = disc->AddComponent<BottomLight>();
  engine::GameObject* spinner = world.CreateGameObject("spinner");
  spinner->transform().setEulerAngles({10, 20, 0});
  spinner->AddComponent<Rotate>();
  run(0.5f);
  EXPECT_TRUE(facing(disc->transform(), {0, 0, 0}));  // still until told to turn
  // Rotate adds 100 degrees a second about y: 20 + 50 after half a second, 170 after a second
  // more.
  EXPECT_TRUE(facing(spinner->transform(), {10, 70, 0}));
  bottom->IsRotate = true;
  run(1.0f);
  // The disc turns about z at 50 degrees a second, counted from when the flag was set.
  EXPECT_TRUE(facing(disc->transform(), {0, 0, 50}));
  EXPECT_TRUE(facing(spinner->transform(), {10, 170, 0}));
}

TEST_F(StageEffectsTest, EndlessSpinTurnsWholeTurnsUntilStopped) {
  engine::GameObject* o = world.CreateGameObject("badge");
  auto* spin = o->AddComponent<RotationAni>();
  // A turn takes 2 s, so 2.5 s is 450 degrees, which faces 90.
  run(2.5f);
  EXPECT_TRUE(facing(o->transform(), {0, 90, 0}));  // into the second turn
  spin->StopAni();
  run(0.5f);
  // An endless turn would be at 180 by now too. The check a second later tells them apart, since
  // it would then have come round to 0.
  EXPECT_TRUE(facing(o->transform(), {0, 180, 0}));
  run(1.0f);
  EXPECT_TRUE(facing(o->transform(), {0, 180, 0}));  // the endless turn is gone
}

TEST_F(StageEffectsTest, LiquidLineOnlyRises) {
  engine::GameObject* o = world.CreateGameObject("case");
  auto* line = o->AddComponent<mobliePhoneCase>();
  auto* r = o->AddComponent<engine::MeshRenderer>();
  auto height = [&] { return *r->material.properties.getFloat(mobliePhoneCase::kHeightProperty); };
  const struct {
    // The heights fit 0.16 - y, held at the highest value so far from a start of -0.05. At y =
    // 0.06 that gives 0.1; going back to y = 0.1 would give 0.06, so 0.1 stays.
    float y, expected;
  } path[] = {{0.5f, -0.05f}, {0.15f, 0.01f}, {0.06f, 0.1f}, {0.1f, 0.1f}, {0.5f, 0.1f}};
  for (const auto& step : path) {
    SCOPED_TRACE(step.y);
    o->transform().setPosition({0, step.y, 0});
    frame();
    EXPECT_NEAR(line->cur_hright, step.expected, 1e-6f);
    EXPECT_NEAR(height(), step.expected, 1e-6f);
  }
}

TEST_F(StageEffectsTest, BadgesPulseOnlyWhenThereIsSomethingToDo) {
  const engine::DateTime today = engine::clock().local();
  // Month and day without padding, such as "3-7", to match the form of the stored sign-in day.
  const std::string todayStamp = fmt::format("{}-{}", today.month, today.day);
  auto* shop = FashionReadInfo::Instance();
  frame();  // the shop catalog reads its (empty) pack first
  auto badge = [&](bool isAni, bool isSign) {
    engine::GameObject* o = world.CreateGameObject("badge");
    // The flags are set while the object is inactive, because the badge decides on activation
    // whether to show; no frame runs before the checks.
    o->SetActive(false);
    auto* b = o->AddComponent<UpDownChang>();
    b->IsAni = isAni;
    b->isSign = isSign;
    o->SetActive(true);
    return b;
  };
  struct Case {
    const char* name;
    bool isAni;
    std::string signedOn;
    int coins;
    bool shopItems;
    // With isAni false the sign-in day decides. With isAni true it is ignored, and the shop must
    // have an item and the player more than 1000 coins: 1001 shows the badge, 1000 does not.
    bool shown;
  } cases[] = {
      {"signed in today", false, todayStamp, 0, false, false},
      {"not yet today", false, "0", 0, false, true},
      {"shop with coins", true, todayStamp, 1001, true, true},
      {"shop without enough coins", true, "0", 1000, true, false},
      {"empty shop", true, "0", 5000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXLocalStorage::setStringItem(SaveKeys::IsSignDay.name, c.signedOn);
    game->GoldCoinCount = c.coins;
    // The shop is one shared instance, so an item from an earlier case would otherwise make the
    // "empty shop" case show its badge.
    shop->PenDictionary = {};
    if (c.shopItems) shop->PenDictionary.set(1, std::make_shared<Fashion>());
    UpDownChang* b = badge(c.isAni, false);
    EXPECT_EQ(b->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(b->mySequence != nullptr, c.shown);
  }

  QXLocalStorage::setStringItem(SaveKeys::IsSignDay.name, "0");
  UpDownChang* sign = badge(false, true);
  const float x = sign->transform().localScale().x;
  // Half a second grows the badge by 0.15 and the next half brings it back, so one pulse lasts a
  // second.
  run(0.5f);
  EXPECT_NEAR(sign->transform().localScale().x, x + 0.15f, 1e-5f);
  run(0.5f);
  EXPECT_NEAR(sign->transform().localScale().x, x, 1e-5f);  // and back
  EventCenter::Broadcast(EventType::JumpStop);
  EXPECT_FALSE(sign->gameObject().activeSelf());
  EXPECT_EQ(sign->mySequence, nullptr);
}

}  // namespace
}  // namespace game
