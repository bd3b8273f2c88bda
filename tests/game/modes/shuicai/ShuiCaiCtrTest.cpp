#include "game/modes/shuicai/ShuiCaiCtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/modes/PaintColours.h"

namespace game {
namespace {

constexpr float kTick = 0.1f;
const Rgba kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1};

// The drops on a 64 x 64 water surface with an opaque white ring picture stamped at half size,
// ticked on a fake clock of whole ticks.
class ShuiCaiCtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dic.set(30, paintColour(30, kRed));
    dic.set(31, paintColour(31, kBlue));
    dic.set(32, paintColour(32, kGreen));
    ring.fill({255, 255, 255, 255});
    black.fill({0, 0, 0, 255});
    water.fill({9, 9, 9, 255});
    ctr.rt1 = &water;
    ctr.base_brushTexture = &ring;
    ctr.blackTexture = &black;
    ctr.brushSize = 0.25f;
    ctr.WaterColorDic = &dic;
    ctr.Init();
  }
  void press(bool overUI = false) { ctr.Update(0.0f, true, overUI); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) ctr.Update(kTick, false, false);
  }
  std::vector<float> radii() const {
    std::vector<float> r;
    for (const WaterCircle& c : ctr.list_circle) r.push_back(c.r);
    return r;
  }

  PaintColorMap dic;
  engine::Image ring{128, 128}, black{4, 4}, water{64, 64};
  std::vector<std::string> events;
  ShuiCaiCtr ctr{{[this] { events.push_back("drip"); },
                  [this](int id) { events.push_back("used " + std::to_string(id)); },
                  [this] { events.push_back("pen"); }}};
};

TEST_F(ShuiCaiCtrTest, InitClearsTheWaterAndTakesTheFirstWatercolour) {
  EXPECT_EQ(water.get(5, 5), (engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(ctr.colorId, 30);
  EXPECT_EQ(ctr.cur_color, kRed);
}

// Water no dye has reached keeps the colour the surface starts with (the scene's clear water).
TEST_F(ShuiCaiCtrTest, UndyedWaterKeepsTheStartingColour) {
  black.fill({255, 255, 255, 255});
  ctr.Init();
  EXPECT_EQ(water.get(5, 5), (engine::Color32{255, 255, 255, 255}));
  ctr.list_circle = {{100, kRed}};
  EXPECT_EQ(ctr.ColorAt(150), Rgba(1, 1, 1, 1));
  EXPECT_EQ(ctr.ColorAt(50), kRed);
}

TEST_F(ShuiCaiCtrTest, TheFirstDropFillsTheSurfaceAtItsFirstTick) {
  press();
  EXPECT_EQ(events, (std::vector<std::string>{"drip", "used 30", "pen"}));
  EXPECT_FALSE(ctr.can_Draw);
  EXPECT_FALSE(ctr.surfaceIsFull);
  ticks(1);
  EXPECT_TRUE(ctr.surfaceIsFull);
  EXPECT_EQ(radii(), (std::vector<float>{101}));
}

TEST_F(ShuiCaiCtrTest, APressOverTheInterfaceMakesNoDrop) {
  press(true);
  EXPECT_TRUE(ctr.pointDownUI);
  EXPECT_TRUE(ctr.list_circle.empty());
  EXPECT_TRUE(ctr.can_Draw);
  EXPECT_TRUE(events.empty());
}

TEST_F(ShuiCaiCtrTest, TheNextDropWaitsUntilTheNewestRingHasSpreadTo200) {
  press();
  ticks(99);
  press();  // the ring is at 199: refused
  EXPECT_EQ(radii(), (std::vector<float>{199}));
  ticks(1);
  EXPECT_FALSE(ctr.can_Draw);
  ticks(1);  // at 200 the rings rest and the next drop opens
  EXPECT_TRUE(ctr.can_Draw);
  EXPECT_EQ(radii(), (std::vector<float>{200}));
  EXPECT_EQ(ctr.cur_maxCircle_index, 0);  // past 181 but still the newest: it kept growing
  ctr.SetCurColor(31);
  press();
  ticks(1);
  // The first ring passed 181 on this tick and grows no more; the new one is innermost.
  EXPECT_EQ(radii(), (std::vector<float>{201, 101}));
  EXPECT_EQ(ctr.cur_maxCircle_index, 1);
  ticks(10);
  EXPECT_EQ(radii(), (std::vector<float>{201, 111}));
  EXPECT_EQ(ctr.list_circle[1].color, kBlue);
}

TEST_F(ShuiCaiCtrTest, ColourByDistanceFromTheCentre) {
  struct Case {
    std::vector<WaterCircle> rings;
    int index;
    bool full;
    float d;
    Rgba want;
  };
  const Case cases[] = {
      {{}, 0, false, 0, kBlack},
      {{{100, kRed}}, 0, false, 99.5f, kRed},
      {{{100, kRed}}, 0, true, 100, kBlack},  // one ring: only strictly inside
      {{{150, kRed}, {120, kBlue}}, 0, true, 120, kBlue},
      {{{150, kRed}, {120, kBlue}}, 0, true, 130, kRed},
      {{{150, kRed}, {120, kBlue}, {105, kGreen}}, 0, true, 10, kGreen},
      // Outside the growing rings lies the ring that stopped last.
      {{{190, kRed}, {120, kBlue}, {105, kGreen}}, 1, true, 150, kRed},
      {{{250, kBlack}, {190, kRed}, {105, kGreen}}, 2, true, 150, kRed},
      {{{190, kRed}, {120, kBlue}}, 0, true, 170, kRed},
      // No ring stopped yet: outside them all, the oldest growing one once the surface is full.
      {{{150, kRed}, {120, kBlue}}, 0, true, 170, kRed},
      {{{150, kRed}, {120, kBlue}}, 0, false, 170, kBlack},
  };
  for (const Case& c : cases) {
    ctr.list_circle = c.rings;
    ctr.cur_maxCircle_index = c.index;
    ctr.surfaceIsFull = c.full;
    EXPECT_EQ(ctr.ColorAt(c.d), c.want) << "d " << c.d << " rings " << c.rings.size();
  }
}

// Ring radii count two to a texel: a new drop covers the middle of the ring picture and leaves the
// drop before it around, until it spreads to the corners.
TEST_F(ShuiCaiCtrTest, TheRingPictureShowsTheNewDropInsideTheOneBefore) {
  auto at = [this](int texelsFromCentre) {
    return ctr.cur_brushTexture.get(64 + texelsFromCentre, 64);
  };
  const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
  press();
  ticks(1);  // radius 101: a disc of 50 texels, black around it
  EXPECT_EQ(at(0), red);
  EXPECT_EQ(at(49), red);
  EXPECT_EQ(at(52), black);
  ticks(100);  // 200: over the whole picture
  EXPECT_EQ(at(63), red);
  EXPECT_EQ(ctr.cur_brushTexture.get(0, 0), red);
  ctr.SetCurColor(31);
  press();
  ticks(2);
  EXPECT_EQ(ctr.cur_maxCircle_index, 1);
  EXPECT_EQ(at(0), blue);
  EXPECT_EQ(at(50), blue);
  EXPECT_EQ(at(53), red) << "the stopped drop still shows around the new one";
  EXPECT_EQ(ctr.cur_brushTexture.get(0, 0), red);
  ticks(80);  // 182: the new drop reaches the corners
  EXPECT_EQ(ctr.cur_brushTexture.get(0, 0), blue);
}

TEST_F(ShuiCaiCtrTest, AColourThatIsNotAWatercolourChangesNothing) {
  EXPECT_FALSE(ctr.SetCurColor(999));
  EXPECT_EQ(ctr.colorId, 30);
  EXPECT_EQ(ctr.cur_color, kRed);
  EXPECT_TRUE(ctr.SetCurColor(32));
  EXPECT_EQ(ctr.cur_color, kGreen);
}

TEST_F(ShuiCaiCtrTest, EachTickStampsTheRingPictureAtTheCentreOfTheWater) {
  ctr.SetCurColor(31);
  press();
  ticks(1);
  // 128 texels at 0.25: the 32 texels about the centre, the ring's 50 texels there 12.
  EXPECT_EQ(water.get(32, 32), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(water.get(22, 32), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(water.get(17, 32), (engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(water.get(14, 32), (engine::Color32{0, 0, 0, 255}));
  EXPECT_EQ(water.get(2, 2), (engine::Color32{0, 0, 0, 255}));
}

TEST_F(ShuiCaiCtrTest, ClosedDropsNeitherDropNorGrow) {
  press();
  ctr.open = false;
  ticks(5);
  press();
  EXPECT_EQ(radii(), (std::vector<float>{100}));
}

TEST_F(ShuiCaiCtrTest, AWrongSizedRingPictureDrawsNothingAndDoesNotCrash) {
  engine::Image small(16, 16);
  ctr.base_brushTexture = &small;
  ctr.Init();
  press();
  ticks(3);
  EXPECT_TRUE(ctr.surfaceIsFull);  // the drops still run, so the step can end
  EXPECT_EQ(water.get(32, 32), (engine::Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace game
