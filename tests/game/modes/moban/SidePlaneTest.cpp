/*
 * Runs a stencil set from start to end on a fake clock and checks which events it raises and when.
 * The fixture builds the sheets, the mask objects and a picture loader, and logs each event with
 * the time. TemplateStart brings in the first sheet, which turns until it lands and its mask
 * object shows. A TemplateOut broadcast then turns it out, and the next sheet follows or the set
 * ends. The expected times come from a turn of 30 degrees a second, or 3.75 degrees per 0.125 s
 * frame.
 */
#include "game/modes/moban/SidePlane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/Lifetime.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/modes/moban/SideFlipEffect.h"

namespace game {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so turns add up without drift

// A stencil set of `sheets` sheets on a fake clock, with the events it raises in order.
class SidePlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (EventType e : {EventType::SprayHid, EventType::SprayShow, EventType::PaintingEnd})
      EventCenter::AddListener(e, listening.ref(), CallBack<>([this, e] { record(e); }));
  }
  void record(EventType e) {
    static const char* names[] = {"hid", "show", "end"};
    const int i = e == EventType::SprayHid ? 0 : e == EventType::SprayShow ? 1 : 2;
    events.push_back(fmt(names[i]));
  }
  // What happened during the frame that ends at t.
  std::string fmt(const char* what) const { return fmt::format("{}@{}", what, t); }

  // Pairs each inactive sheet with an inactive mask object that has one child. The loader hands
  // out `pictures` pointers to one shared image, so the picture count can differ from the sheet
  // count.
  SidePlane* make(int sheets, int pictures, float startAngle = 200.0f) {
    engine::GameObject* root = world.CreateGameObject("Moban1");
    plane = root->AddComponent<SidePlane>();
    for (int i = 0; i < sheets; ++i) {
      engine::GameObject* sheet = world.CreateGameObject("up");
      sheet->transform().SetParent(&root->transform(), false);
      sheet->transform().setLocalEulerAngles({0.0f, startAngle, 0.0f});
      sheet->SetActive(false);
      plane->stencilUps.push_back(sheet->AddComponent<SideFlipEffect>());
      engine::GameObject* down = world.CreateGameObject("down");
      down->transform().SetParent(&root->transform(), false);
      world.CreateGameObject("picture")->transform().SetParent(&down->transform(), false);
      down->SetActive(false);
      plane->stencilDowns.push_back(down);
    }
    plane->loadPictures = [this, pictures](const std::string& folder, const std::string& prefix) {
      asked.push_back(folder + "/" + prefix);
      return SidePlane::Pictures(pictures, &picture);
    };
    plane->playStickers = [this] { events.push_back(fmt("stickers")); };
    return plane;
  }
  // Runs whole frames and drops any remainder. The clock moves before the step, or events would
  // carry the time of the frame before.
  void run(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) {
      t += kFrame;
      world.step(kFrame);
    }
  }
  bool shown(int mask) const { return plane->stencilDowns[mask]->activeSelf(); }

  engine::World world;
  engine::Lifetime listening;
  engine::Image picture{4, 4};
  SidePlane* plane = nullptr;
  std::vector<std::string> events, asked;
  float t = 0;
};

TEST_F(SidePlaneTest, TheSetNumberPicksTheSheetAndMaskPictures) {
  make(3, 3);
  // No frame has run yet, so the set number must be in range as soon as the component is added.
  EXPECT_GE(plane->index, 0);
  EXPECT_LT(plane->index, SidePlane::kSets);
  plane->index = 6;
  plane->TemplateStart(false);
  plane->TemplateStart(true);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "Texture/Template/Plane/p_sticker_6_", "Texture/Template/Plane/p_6_",
                       "Texture/Template/Handle/p_sticker_6_", "Texture/Template/Handle/p_6_"}));
}

TEST_F(SidePlaneTest, EachSheetLandsTurnsOutAndHandsOverToTheNext) {
  make(2, 2);
  plane->TemplateStart(false);
  EXPECT_EQ(events, (std::vector<std::string>{"stickers@0", "hid@0"}));
  // From 200 degrees at 30 per second the sheet passes 350 after 5 s.
  run(5.0f);
  // Forty frames bring the sheet to exactly 350 degrees, which is not past it. The next frame
  // reaches 353.75, and landing sets the angle to 0.
  EXPECT_FALSE(shown(0));
  run(kFrame);
  EXPECT_TRUE(shown(0));
  EXPECT_EQ(events.back(), "show@5.125");
  EXPECT_NEAR(plane->stencilUps[0]->transform().localEulerAngles().y, 0.0f, 1e-3);

  EventCenter::Broadcast(EventType::TemplateOut);
  EXPECT_EQ(events.back(), "hid@5.125");
  // The index moves on at the broadcast, while the old sheet is still turning out.
  EXPECT_EQ(plane->curIndex, 1);
  // The turn out passes 100 degrees after 10/3 s; then the next sheet comes in.
  run(3.375f);
  EXPECT_FALSE(plane->stencilUps[0]->gameObject().activeSelf());
  EXPECT_TRUE(plane->stencilUps[1]->gameObject().activeSelf());
  EXPECT_EQ(events.back(), "hid@8.5");
  run(5.125f);
  EXPECT_EQ(events.back(), "show@13.625");

  EventCenter::Broadcast(EventType::TemplateOut);
  run(3.375f);
  // The set has no third sheet, so the turn out finishes with the end event instead of another
  // "hid".
  EXPECT_EQ(events.back(), "end@17");
  EXPECT_TRUE(plane->IsEnd());
}

TEST_F(SidePlaneTest, ALayerFinishedWhileASheetTurnsFlipsNothing) {
  make(3, 3);
  plane->TemplateStart(false);
  run(1.0f);
  EventCenter::Broadcast(EventType::TemplateOut);  // the sheet has not landed
  EXPECT_EQ(plane->curIndex, 0);
  // With the first second this makes 5.125 s, the landing frame, so the next broadcast counts.
  run(4.125f);
  EventCenter::Broadcast(EventType::TemplateOut);
  EventCenter::Broadcast(EventType::TemplateOut);  // the one sheet already on its way out
  EXPECT_EQ(plane->curIndex, 1);
}

TEST_F(SidePlaneTest, ASetEndsAfterItsLastUsableSheet) {
  // The smaller of the two counts decides: 3 sheets with 1 picture and 1 sheet with 3 pictures
  // both give one usable sheet.
  const struct { int sheets, pictures; } cases[] = {{3, 1}, {1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sheets << " sheets, " << c.pictures << " pictures");
    events.clear();
    make(c.sheets, c.pictures, 340.0f);
    plane->TemplateStart(false);
    EXPECT_EQ(plane->sheetCount(), 1);
    // From 340 degrees the third frame reaches 351.25 and lands, so four frames are enough.
    run(0.5f);
    EventCenter::Broadcast(EventType::TemplateOut);
    run(3.5f);
    // The clock runs on from one case to the next, so just the event name is compared.
    EXPECT_EQ(events.back().substr(0, 4), "end@");
    world.Destroy(&plane->gameObject());
    run(kFrame);
  }
}

TEST_F(SidePlaneTest, ASheetStandingPastItsEndAngleLandsAtOnce) {
  make(1, 1, 355.0f);
  plane->TemplateStart(false);
  run(kFrame);
  EXPECT_EQ(events.back(), "show@0.125");
}

}  // namespace
}  // namespace game
