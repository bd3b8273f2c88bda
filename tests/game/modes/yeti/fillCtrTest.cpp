/*
 * Takes a fillCtr through its steps in one test: choosing a case, painting the glue, then placing
 * the glass insert. Cases and insert are made from templates by path, and the glue painter is a
 * real one whose percentage the test sets by hand. After each change a frame lets the controller
 * update the objects, the slider, the text and the next button.
 */
#include "game/modes/yeti/fillCtr.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"

namespace game {
namespace {

// Two cases and one insert as templates, a glue painter on small surfaces, and the controller's
// slider, text and next button.
class FillCtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.templates().add("case/A", [](engine::World& w) { return w.CreateGameObject("A"); });
    world.templates().add("case/B", [](engine::World& w) { return w.CreateGameObject("B"); });
    world.templates().add("glass/G", [](engine::World& w) {
      engine::GameObject* o = w.CreateGameObject("G");
      // Made away from the case point on purpose: finding it at (1, 2, 3) later proves that the
      // controller moved it.
      o->transform().setPosition({5, 5, 5});
      return o;
    });
    point = world.CreateGameObject("casePoint");
    point->transform().setPosition({1, 2, 3});
    engine::GameObject* ui = world.CreateGameObject("ui");
    slider = ui->AddComponent<engine::Slider>();
    text = ui->AddComponent<engine::Text>();
    next = world.CreateGameObject("next");
    next->SetActive(false);
    ctr = world.CreateGameObject("fillCtr")->AddComponent<fillCtr>();
    ctr->cases = {"case/A", "case/B"};
    ctr->list_glass = {"glass/G"};
    ctr->casePoint = point;
    // Whatever object is asked about, the answer is the fixture's own insert, so the test can
    // compare cur_glass with a known address.
    ctr->glassOf = [this](engine::GameObject&) { return &insert; };
    ctr->slider_percent = slider;
    ctr->text_percent = text;
    ctr->jiaoshui_btn_next = next;
    ctr->jiaoshuiCtr = &glue;
  }
  void frame() { world.step(1.0f / 60.0f); }

  engine::World world;
  engine::Image rt{8, 8}, rt2{8, 8}, brush{4, 4, {255, 255, 255, 255}}, blank{8, 8},
      white{8, 8, {255, 255, 255, 255}};
  // Holds pointers to the images above, which are declared first so that they exist before it and
  // outlive it.
  DrawOn3D_jiaoshui glue{GlueTextures{&rt, &rt2, &brush, &blank, &white}, {}};
  glass insert;
  engine::GameObject *point = nullptr, *next = nullptr;
  engine::Slider* slider = nullptr;
  engine::Text* text = nullptr;
  fillCtr* ctr = nullptr;
};

TEST_F(FillCtrTest, ACaseUnderThePointThenGlueOnlyInItsStepThenAnInsert) {
  frame();
  ASSERT_TRUE(ctr->curPhoneCase);
  EXPECT_EQ(ctr->curPhoneCase->name(), "A");
  EXPECT_EQ(ctr->curPhoneCase->transform().position(), glm::vec3(1, 2, 3));
  ctr->ChooseCase(1);
  ctr->ChooseCase(7);  // no such case: the one there stays
  frame();
  EXPECT_EQ(ctr->curPhoneCase->name(), "B");
  EXPECT_FALSE(glue.canDraw);

  ctr->SetCurStep(fillCtr::jiaoshui);
  // The slider is scaled but the text is not: 14 shows as "14%" and stands at half. The next
  // button is still hidden at 14 and is there at 27.
  glue.glue.percent = 14;
  frame();
  EXPECT_TRUE(glue.canDraw);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(text->text, "14%");
  EXPECT_FALSE(next->activeSelf());
  glue.glue.percent = 27;
  frame();
  EXPECT_TRUE(next->activeSelf());

  ctr->SetCurStep(fillCtr::liquid);
  ctr->JiaoShuiDone();
  frame();
  EXPECT_FALSE(glue.canDraw);
  ASSERT_TRUE(ctr->cur_glassObject);
  EXPECT_EQ(ctr->cur_glassObject->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(ctr->cur_glass, &insert);
}

}  // namespace
}  // namespace game
