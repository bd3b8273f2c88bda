#include "game/modes/moban/moban_Ctr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/modes/moban/MobanItem.h"
#include "game/paint/SprayPaintTemplate.h"

namespace game {
namespace {

constexpr float kFrame = 0.125f;

// The template controller over a finger painter and a template item of `films` films.
class moban_CtrTest : public ::testing::Test {
 protected:
  void make(int films) {
    for (int i = 0; i < films; ++i) {
      pictures.push_back(std::make_unique<engine::Image>(4, 4));
      surfaces.push_back(std::make_unique<engine::Image>(4, 4));
    }
    std::vector<engine::Image*> rts;
    for (auto& s : surfaces) rts.push_back(s.get());
    painter = std::make_unique<SprayPaintTemplate>(rts, nullptr, PaintColorMap{}, 0,
                                                   SprayPaintTemplate::Hooks{},
                                                   SprayPaintTemplate::fingerRules());
    engine::GameObject* o = world.CreateGameObject("moban");
    item = o->AddComponent<MobanItem>();
    item->fanshu_mat = o->AddComponent<engine::MeshRenderer>();
    for (auto& p : pictures) item->list_mobanT.push_back(p.get());
    item->list_rt = rts;
    ctr = o->AddComponent<moban_Ctr>();
    ctr->DrawCtr = painter.get();
    ctr->mobanitem = item;
    run(kFrame);
  }
  void run(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) world.step(kFrame);
  }
  const engine::Image* shownFilm() const {
    return item->fanshu_mat->properties.textures.at("_mobanT").image;
  }

  engine::World world;
  std::vector<std::unique_ptr<engine::Image>> pictures, surfaces;
  std::unique_ptr<SprayPaintTemplate> painter;
  MobanItem* item = nullptr;
  moban_Ctr* ctr = nullptr;
};

TEST_F(moban_CtrTest, DrawingWaitsWhileAFilmIsLaidOn) {
  make(2);
  EXPECT_EQ(shownFilm(), pictures[0].get());
  ctr->StartMobanPaint();
  EXPECT_FALSE(painter->canDraw);
  run(1.375f);
  EXPECT_FALSE(painter->canDraw);
  run(kFrame);
  EXPECT_TRUE(painter->canDraw);
}

TEST_F(moban_CtrTest, TheNextFilmComesAfterOneAndAHalfSecondsAndDrawingAfterThree) {
  make(2);
  ctr->NextMoban();
  EXPECT_FALSE(painter->canDraw);
  run(1.375f);
  EXPECT_EQ(item->index, 0);
  run(kFrame);
  EXPECT_EQ(item->index, 1);
  EXPECT_EQ(painter->curRTIndex, 1);
  EXPECT_EQ(shownFilm(), pictures[1].get());
  EXPECT_FALSE(painter->canDraw);
  run(1.5f);
  EXPECT_TRUE(painter->canDraw);

  // On the last film nothing moves on.
  ctr->NextMoban();
  run(4.0f);
  EXPECT_EQ(item->index, 1);
  EXPECT_EQ(painter->curRTIndex, 1);
  EXPECT_FALSE(painter->canDraw);
}

}  // namespace
}  // namespace game
