/*
 * Checks the order and timing with which the template controller changes films. Starting or
 * changing a film locks drawing; the controller moves the item's film and the painter's layer
 * together, then unlocks drawing once the new film has been laid on. With a draggable film, the
 * change is set off by letting go of a film whose layer is painted and which has been peeled. The
 * painter, item and controller work on pictures and surfaces that the fixture owns.
 */
#include "game/modes/moban/moban_Ctr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/modes/moban/MobanItem.h"
#include "game/paint/SprayPaintTemplate.h"
#include "game/paint/Tiezhi_Drag.h"

namespace game {
namespace {

// An exact binary fraction: 1.375 s is eleven whole frames and 1.5 s is twelve.
constexpr float kFrame = 0.125f;

// The template controller over a finger painter and a template item of `films` films.
class moban_CtrTest : public ::testing::Test {
 protected:
  // Gives each film one picture and one surface, and hands the same surfaces to the painter and
  // the item. `withFilm` is read here, so a test must set it before the call. The frame at the end
  // lets the controller show its first film.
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
    if (withFilm) {
      film = o->AddComponent<Tiezhi_Drag>();
      film->tiezhiMat = item->fanshu_mat;
      item->tiezhi_Drag = film;
    }
    ctr = o->AddComponent<moban_Ctr>();
    ctr->DrawCtr = painter.get();
    ctr->mobanitem = item;
    run(kFrame);
  }
  void run(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame); n > 0; --n) world.step(kFrame);
  }
  // at() throws if no film texture has been set, so this needs the frame that make() runs.
  const engine::Image* shownFilm() const {
    return item->fanshu_mat->properties.textures.at("_mobanT").image;
  }

  engine::World world;
  std::vector<std::unique_ptr<engine::Image>> pictures, surfaces;
  std::unique_ptr<SprayPaintTemplate> painter;
  MobanItem* item = nullptr;
  moban_Ctr* ctr = nullptr;
  bool withFilm = false;
  Tiezhi_Drag* film = nullptr;
};

TEST_F(moban_CtrTest, DrawingWaitsWhileAFilmIsLaidOn) {
  make(2);
  EXPECT_EQ(shownFilm(), pictures[0].get());
  ctr->StartMobanPaint();
  EXPECT_FALSE(painter->canDraw);
  run(1.375f);
  EXPECT_FALSE(painter->canDraw);
  // The twelfth frame completes the 1.5 s for which drawing is locked.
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
  // Longer than the 3 s of a full change, so a late move or unlock would show. The call still
  // locks drawing, and nothing opens it again.
  run(4.0f);
  EXPECT_EQ(item->index, 1);
  EXPECT_EQ(painter->curRTIndex, 1);
  EXPECT_FALSE(painter->canDraw);
}

TEST_F(moban_CtrTest, APaintedFilmPeelsAndLetGoMakesWayForTheNext) {
  withFilm = true;
  make(2);
  ctr->StartMobanPaint();
  run(2.0f);  // laid on and flat
  EXPECT_FLOAT_EQ(film->angle, 0.0f);
  EXPECT_FALSE(film->canDrag);  // not before its layer is painted
  engine::PointerEventData e;
  film->OnPointerUp(e);
  // Writing the percentage takes the place of spraying the layer; the controller picks it up on
  // the next frame.
  painter->paintPercent = 100.0f;
  run(kFrame);
  EXPECT_TRUE(film->canDrag);
  film->OnPointerUp(e);  // painted but not peeled: the film stays
  run(2.0f);
  EXPECT_EQ(item->index, 0);

  film->screenX = 1000.0f;
  e.position.x = 0.0f;
  film->OnPointerDown(e);
  // With screenX at 1000, a drag from 0 to 400 is enough to count as peeled.
  e.position.x = 400.0f;
  film->OnDrag(e);
  run(kFrame);
  EXPECT_TRUE(film->dragOver);
  film->OnPointerUp(e);
  EXPECT_FALSE(painter->canDraw);
  // Letting go of the peeled film starts the same change as NextMoban, with the index moving after
  // 1.5 s.
  run(1.5f);
  EXPECT_EQ(item->index, 1);
  EXPECT_EQ(painter->curRTIndex, 1);
  EXPECT_FLOAT_EQ(painter->paintPercent, 0.0f);  // the next layer is measured afresh
  EXPECT_FALSE(film->dragOver);                  // the next film comes in whole
  EXPECT_FALSE(film->canDrag);
  run(2.0f);
  EXPECT_TRUE(painter->canDraw);
  EXPECT_FLOAT_EQ(film->angle, 0.0f);
}

}  // namespace
}  // namespace game
