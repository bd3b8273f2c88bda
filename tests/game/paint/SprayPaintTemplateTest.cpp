/*
 * Checks how much of a stencil layer counts as painted, when a layer is finished and what happens
 * when the painter moves on. Layer pairs a mask with a surface whose painted texels are known in
 * advance, and the first tests hand such pairs straight to CalRtWhite. The StencilSpray tests
 * build a painter over two layers and feed it frames: it measures the current layer every eleventh
 * frame, and a finished layer gives way to the next on a release. Hooks record the calls for
 * comparison. The last test runs the same class with the finger painter's rules.
 */
#include "game/paint/SprayPaintTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr engine::Color32 kGrey{128, 128, 128, 255};
constexpr engine::Color32 kRed{230, 40, 40, 255};

// A mask of `open` opaque white texels (row by row from the top left) on 100 x 20, and a surface
// of the same size with the first `painted` of them painted.
struct Layer {
  engine::Image mask{100, 20}, surface{100, 20, kGrey};
  // Both counts start at the first texel, so the painted texels fall on open ones as far as those
  // reach.
  Layer(int open, int painted) {
    for (int i = 0; i < open; ++i) mask.data()[i] = SprayPaintTemplate::kOpen;
    for (int i = 0; i < painted; ++i) surface.data()[i] = kRed;
  }
};

// The share is cut down, not rounded: 959 of 1000 gives 95 and 2 of 3 gives 66. With no open texel
// there is no share to give, so the result is empty rather than 0 or 100.
TEST(SprayPaintTemplate, CoverageCountsThePaintedShareOfTheOpenTexels) {
  const struct {
    int open, painted;
    std::optional<int> percent;
  } cases[] = {{1000, 960, 96}, {1000, 959, 95}, {1000, 1000, 100},
               {1000, 0, 0},    {3, 2, 66},      {0, 0, std::nullopt}};
  for (const auto& c : cases) {
    Layer layer(c.open, c.painted);
    EXPECT_EQ(SprayPaintTemplate::CalRtWhite(layer.surface, layer.mask, kGrey), c.percent)
        << c.painted << " of " << c.open;
  }
}

TEST(SprayPaintTemplate, OnlyOpaqueWhiteIsOpenAndOnlyColourCountsAsPaint) {
  Layer layer(0, 0);
  engine::Color32* m = layer.mask.data();
  m[0] = SprayPaintTemplate::kOpen;
  m[1] = SprayPaintTemplate::kOpen;
  m[2] = {255, 255, 255, 254};  // nearly open is covered
  m[3] = {255, 254, 255, 255};
  layer.surface.data()[0] = {128, 128, 128, 0};  // a changed alpha is no paint
  layer.surface.data()[1] = {128, 128, 129, 255};
  layer.surface.data()[2] = kRed;
  layer.surface.data()[3] = kRed;
  // Texels 0 and 1 are open and only texel 1 differs in colour, by a single step of blue, so the
  // share is 1 of 2.
  EXPECT_EQ(SprayPaintTemplate::CalRtWhite(layer.surface, layer.mask, kGrey), 50);
  // 50 x 40 holds the same 2000 texels as the mask, so this shows that width and height are
  // compared and not just the count.
  const engine::Image other(50, 40);
  EXPECT_EQ(SprayPaintTemplate::CalRtWhite(other, layer.mask, kGrey), std::nullopt);
}

// A painter over two layers on a fake frame loop, with a recording of what it tells the game.
class StencilSpray : public ::testing::Test {
 protected:
  void SetUp() override {
    brushShape.fill(SprayPaintTemplate::kOpen);
    // Ids on both sides of 10 show where the spray's selection ends. Red is 0.1 x id, so the brush
    // colour tells which id was chosen.
    for (int id : {0, 3, 9, 10, 12}) {
      auto colour = std::make_shared<PaintColor>();
      colour->ColorId = id;
      colour->OriginColor = {0.1f * id, 0.2f, 0.3f, 1.0f};
      catalogue.set(id, colour);
    }
  }
  // Creation clears the surfaces to grey, so tests paint after calling this, and GetOriColor
  // samples a clean layer. The painter and its hooks point into the fixture and must not outlive
  // it.
  std::unique_ptr<SprayPaintTemplate> make(int model, int set) {
    SprayPaintTemplate::Hooks h;
    h.playTear = [this] { calls.push_back("tear"); };
    h.vibrate = [this](int ms) { calls.push_back("vibrate " + std::to_string(ms)); };
    h.templateOut = [this] { calls.push_back("out"); };
    h.setSlider = [this](float v) { slider = v; };
    auto p = std::make_unique<SprayPaintTemplate>(
        std::vector<engine::Image*>{&layers[0].surface, &layers[1].surface}, &brushShape, catalogue,
        model, h);
    p->curTemplateId = set;
    p->list_mobanT = {&layers[0].mask, &layers[1].mask};
    p->GetOriColor();
    p->OnEnable();
    return p;
  }
  // `frames` frames with the finger as given, the last one releasing it when `release`.
  void frames(SprayPaintTemplate& p, int n, bool held, bool release = false,
              std::optional<glm::vec2> uv = std::nullopt) {
    for (int i = 0; i < n; ++i) {
      const bool last = i == n - 1;
      p.Update({held && !(release && last), release && last, 0.0f}, false, [uv] { return uv; });
    }
  }
  // Paints `share` of layer `i`'s open texels by hand.
  void paint(int i, int painted) {
    for (int k = 0; k < painted; ++k) layers[i].surface.data()[k] = kRed;
  }

  engine::Image brushShape{4, 4};
  PaintColorMap catalogue;
  Layer layers[2] = {Layer(1000, 0), Layer(1000, 0)};
  std::vector<std::string> calls;
  float slider = -1;
};

TEST_F(StencilSpray, CreationClearsTheLayersAndOffersColoursZeroToNine) {
  paint(0, 10);
  auto p = make(0, 1);
  EXPECT_EQ(layers[0].surface.get(0, 0), kGrey);
  EXPECT_EQ(p->rtColor32, kGrey);
  EXPECT_EQ(p->SprayPaintColorDic.keys(), (std::vector<int32_t>{0, 3, 9}));
  p->ChangeMainTColor(12);
  EXPECT_EQ(p->curColorId, 0);
  p->ChangeMainTColor(9);
  EXPECT_EQ(p->curColorId, 9);
  EXPECT_FLOAT_EQ(p->brush_color.r, 0.9f);
}

TEST_F(StencilSpray, TheBackgroundIsSampledNearTheBottomLeftOfTheLayer) {
  auto p = make(0, 0);
  layers[0].surface.set(10, 9, kRed);  // row 9 from the bottom of 20
  p->GetOriColor();
  EXPECT_EQ(p->rtColor32, kRed);
  p.reset();
  engine::Image tiny(8, 8);
  SprayPaintTemplate small({&tiny}, &brushShape, catalogue, 0, {});
  // Filled after creation, which would have cleared the red away. An 8 x 8 picture has no column
  // 10 to sample.
  tiny.fill(kRed);
  small.GetOriColor();  // too small to hold the sample: grey, as the layers are cleared
  EXPECT_EQ(small.rtColor32, kGrey);
}

// Model 0 completes at 96 % here and not at 95. For model 2 the raw percentage is first multiplied
// by a factor that depends on the set: 26 x 3.5 = 91 completes set 7 and 25 x 3.5 = 87.5 does not;
// set 8 uses 4 (23 gives 92, 22 gives 88) and set 3 uses 2 (45 gives 90, 44 gives 88). A finished
// layer reports 100 whatever the product.
TEST_F(StencilSpray, ALayerCompletesByModelAndSet) {
  const struct {
    int model, set, painted;
    bool complete;
    float slider;
  } cases[] = {
      {0, 4, 960, true, 1.0f},   {0, 4, 959, false, 0.95f},  {1, 4, 1000, true, 1.0f},
      {2, 7, 260, true, 1.0f},   {2, 7, 250, false, 0.875f}, {2, 8, 230, true, 1.0f},
      {2, 8, 220, false, 0.88f}, {2, 3, 450, true, 1.0f},    {2, 3, 440, false, 0.88f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "model " << c.model << " set " << c.set << " painted " << c.painted);
    layers[0] = Layer(1000, 0);
    auto p = make(c.model, c.set);
    paint(0, c.painted);
    frames(*p, 11, false);
    EXPECT_FLOAT_EQ(p->paintPercent, c.complete ? 100.0f : c.slider * 100.0f);
    EXPECT_FLOAT_EQ(slider, c.slider);
    p.reset();
  }
}

TEST_F(StencilSpray, MeasuringRunsOnTheEleventhFrameOnly) {
  auto p = make(0, 0);
  paint(0, 500);
  frames(*p, 10, false);
  EXPECT_FLOAT_EQ(slider, -1.0f);
  frames(*p, 1, false);
  EXPECT_FLOAT_EQ(slider, 0.5f);
  paint(0, 700);
  // The count starts again after a measurement, so the new paint shows on frame 22 and not before.
  frames(*p, 10, false);
  EXPECT_FLOAT_EQ(slider, 0.5f);
  frames(*p, 1, false);
  EXPECT_FLOAT_EQ(slider, 0.7f);
}

TEST_F(StencilSpray, AFinishedLayerAdvancesOnlyWhenTheFingerIsLifted) {
  auto p = make(0, 0);
  paint(0, 1000);
  // Thirty frames hold two measurements, at 11 and 22, so the layer is known to be full and only
  // the held finger keeps it from advancing.
  frames(*p, 30, true);
  EXPECT_EQ(p->paintPercent, 100.0f);
  EXPECT_TRUE(calls.empty());
  frames(*p, 1, true, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"tear", "vibrate 500", "out"}));
  EXPECT_EQ(p->curRTIndex, 1);
  EXPECT_EQ(p->paintPercent, 0.0f);

  // Not while drawing is off, and not before the next layer is covered.
  frames(*p, 11, true, true);
  EXPECT_EQ(p->curRTIndex, 1);
  paint(1, 1000);
  p->canDraw = false;
  frames(*p, 22, true, true);
  EXPECT_EQ(p->curRTIndex, 1);
  p->canDraw = true;
  frames(*p, 11, true, true);
  EXPECT_EQ(p->curRTIndex, 2);

  // Past the last layer nothing is painted or measured.
  slider = -1;
  frames(*p, 30, true, true, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(p->curRTIndex, 2);
  EXPECT_FLOAT_EQ(slider, -1.0f);
}

TEST_F(StencilSpray, ALayerWithNoOpenTexelCountsAsSprayed) {
  layers[0] = Layer(0, 0);
  auto p = make(0, 0);
  // Measurement and release fall on the same eleventh frame, so Update has to measure before it
  // acts on the release. An empty result from CalRtWhite counts as complete; otherwise such a
  // layer could never be left.
  frames(*p, 11, true, true);
  EXPECT_EQ(p->curRTIndex, 1);
  EXPECT_EQ(calls.back(), "out");
}

TEST_F(StencilSpray, TheNozzleStampsTheCurrentLayerWhereItsRayHits) {
  auto p = make(0, 0);
  p->ChangeMainTColor(3);
  std::vector<int> stamped;
  p->onStamped = [&](int layer, const engine::PixelRect&) { stamped.push_back(layer); };
  frames(*p, 1, true, false, glm::vec2(0.5f, 0.5f));
  frames(*p, 1, false, false, glm::vec2(0.5f, 0.5f));  // not held
  EXPECT_EQ(stamped, std::vector<int>{0});
  // The hit (0.5, 0.5) on a 100 x 20 surface is texel (50, 10).
  EXPECT_NE(layers[0].surface.get(50, 10), kGrey);
  EXPECT_EQ(layers[1].surface.get(50, 10), kGrey);
  EXPECT_EQ(p->colorIdList, std::vector<int>{3});
  p->Update({true, false, 0.0f}, true, [] { return std::optional(glm::vec2(0.1f, 0.5f)); });
  EXPECT_EQ(layers[0].surface.get(10, 10), kGrey);  // over a control
}

TEST(DrawOn3D_moban, TheFingerPainterTakesEveryColourAndTheSameHandleFactorForEverySet) {
  PaintColorMap catalogue;
  for (int id : {0, 9, 12}) catalogue.set(id, std::make_shared<PaintColor>());
  engine::Image mask(10, 10), surface(10, 10);
  for (int i = 0; i < 100; ++i) mask.data()[i] = SprayPaintTemplate::kOpen;
  int vibrations = 0;
  SprayPaintTemplate::Hooks hooks;
  hooks.vibrate = [&](int) { ++vibrations; };
  SprayPaintTemplate finger({&surface}, nullptr, catalogue, 2, hooks,
                            SprayPaintTemplate::fingerRules());
  EXPECT_EQ(finger.SprayPaintColorDic.keys(), (std::vector<int32_t>{0, 9, 12}));
  finger.list_mobanT = {&mask};
  finger.curTemplateId = 7;  // 3.5 for the spray; 2 here
  for (int i = 0; i < 45; ++i) surface.data()[i] = {255, 0, 0, 255};
  finger.CalculatePercent();
  EXPECT_FLOAT_EQ(finger.paintPercent, 100.0f);  // 45 raw, 90 with the factor
  surface.data()[44] = {128, 128, 128, 255};
  finger.CalculatePercent();
  EXPECT_FLOAT_EQ(finger.paintPercent, 88.0f);
  surface.data()[44] = {255, 0, 0, 255};
  finger.CalculatePercent();
  // The layer is back at 100, so a stencil spray would advance on this release; the finger painter
  // leaves the index alone.
  finger.Update({false, true, 0.0f}, false, {});
  EXPECT_EQ(finger.curRTIndex, 0);  // its template controller moves it to the next film
  EXPECT_EQ(vibrations, 0);
  EXPECT_NE(SprayPaintTemplate::Instance(), &finger);  // the stencil spray stays the Instance
}

}  // namespace
}  // namespace game
