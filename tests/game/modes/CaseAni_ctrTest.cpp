/*
 * Drives the CaseAni_ctr component, which moves a phone case model and the camera between the
 * poses of a level, and checks where both stand at given times. The tests stage a controller for a
 * model kind, call one of its moves, step simulated time and compare the root and camera
 * transforms. Moves return a sequence whose completion callback is what callers wait for, so the
 * arrival time of that callback is checked along with the end pose. The camera outlives each
 * staged model, so a test that loops over kinds resets it or relies on a move that sets its pose.
 * Input, layer switches, handle cores and the star burst are tested at the end.
 */
#include "game/modes/CaseAni_ctr.h"

#include <gtest/gtest.h>

#include <optional>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/render/Particles.h"
#include "engine/ui/Button.h"
#include "game/content/ModelReadInfo.h"
#include "game/paint/LightController.h"
#include "tests/game/modes/StageFixture.h"

namespace game {
namespace {

using testing::facing;
using testing::kFrame;
using testing::near;

// The controller comes back from stage(), while its object is reached through root, which holds
// the model staged last. Loops that animate the model destroy root before they stage the next
// kind, so one case's motion cannot disturb another.
class CaseAniTest : public testing::StageTest {
 protected:
  engine::Transform& cam() { return camera->transform(); }
  engine::CameraComponent* view() { return camera->GetComponent<engine::CameraComponent>(); }

  // Runs until the sequence completes; the time its completion callback arrived.
  float completion(const engine::SequencePtr& seq) {
    // Steps the world itself, so time the test ran before this call is not part of the result. If
    // the callback never arrives, the result is -1, which no expected duration can equal, and the
    // comparison fails instead of reading an empty optional.
    std::optional<double> at;
    seq->onComplete([this, &at] { at = world.time().time; });
    const double start = world.time().time;
    timeUntil([&] { return at.has_value(); });
    return at ? static_cast<float>(*at - start) : -1.0f;
  }
};

// Kinds 0 and 1 leave the camera alone. Kind 2 moves it to handleOrigin unless it already stands
// at one of two accepted places, y 1.98 or y 2.0 with the same x and z. The row at y 1.99 lies
// between them and is still moved, so accepting the whole range from 1.98 to 2.0 would fail here.
TEST_F(CaseAniTest, CreationTakesTheWorkingPositionAndTheHandleCameraRule) {
  const glm::vec3 elsewhere = kCameraStart;
  const glm::vec3 handleCamera{1.663f, 1.98f, 2.3339f};
  const glm::vec3 handleOrigin{1.663f, 1.795f, 2.716f};
  const glm::vec3 handleWorking{1.663f, 2.0f, 2.3339f};
  struct Case {
    int kind;
    glm::vec3 cameraBefore;
    float workZ;
    glm::vec3 cameraAfter;
  } cases[] = {
      {0, elsewhere, 2.28f, elsewhere},
      {1, elsewhere, 2.28f, elsewhere},
      {2, elsewhere, 2.259f, handleOrigin},
      {2, handleCamera, 2.259f, handleCamera},
      {2, handleCamera + glm::vec3(0, 0.01f, 0), 2.259f, handleOrigin},
      // A handle picked on the model panel, after the intro brought the camera to work.
      {2, handleWorking, 2.259f, handleWorking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    cam().setPosition(c.cameraBefore);
    CaseAni_ctr* s = stage(c.kind);
    EXPECT_TRUE(near(s->newPos, {kOrigin.x, kOrigin.y, c.workZ}));
    EXPECT_TRUE(near(s->ori_pos, kOrigin));
    EXPECT_FLOAT_EQ(s->start_time, 2.0f);
    EXPECT_EQ(s->cam.get(), view());
    EXPECT_TRUE(near(cam().position(), c.cameraAfter));
  }
}

// The camera rule for kind 2 belongs to activation, not to creation. No frame is stepped between
// SetActive and the check, so the camera must move during the call itself.
TEST_F(CaseAniTest, AnInactivePrototypeLeavesTheCameraUntilItIsLive) {
  CaseAni_ctr* s = stage(2, false);
  EXPECT_TRUE(near(cam().position(), kCameraStart));
  root->SetActive(true);
  EXPECT_TRUE(near(cam().position(), {1.663f, 1.795f, 2.716f}));
  EXPECT_FLOAT_EQ(s->newPos.z, 2.259f);
}

// The intro runs on a fixed timetable: at once at kOrigin facing (90, -180, 0), at 0.5 s at the
// end position facing (0, -180, 0), at 1 s facing (0, 0, 0), at 2 s lying at (-90, 0, 0). Kind 1
// ends at a point of its own with z 2.289, not at the z of 2.28 that its newPos holds.
TEST_F(CaseAniTest, IntroEndsAtTheWorkingPoseAfterTwoSecondsAndCompletesLater) {
  struct Case {
    int kind;
    glm::vec3 end;
  } cases[] = {{0, {kOrigin.x, kOrigin.y, 2.28f}},
               {1, {1.643f, 1.4124f, 2.289f}},
               {2, {kOrigin.x, kOrigin.y, 2.259f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CaseAni_ctr* s = stage(c.kind);
    root->transform().setPosition({0, 0, 0});  // the intro starts where the asset was placed
    auto seq = s->StartAni();
    EXPECT_TRUE(near(root->transform().position(), kOrigin));
    EXPECT_TRUE(facing(root->transform(), {90, -180, 0}));
    run(0.5f);
    EXPECT_TRUE(facing(root->transform(), {0, -180, 0}));
    EXPECT_TRUE(near(root->transform().position(), c.end));
    run(0.5f);
    EXPECT_TRUE(facing(root->transform(), {0, 0, 0}));
    // Two runs of 0.5 s have already passed, so the 1.0 s measured from here puts the end of the
    // intro at 2 s.
    const float done = completion(seq);
    EXPECT_FLOAT_EQ(done, 1.0f + kFrame);  // the frame after the one that ended it
    EXPECT_TRUE(facing(root->transform(), {-90, 0, 0}));
    EXPECT_TRUE(near(root->transform().position(), c.end));
    world.Destroy(root);
  }
}

// Only x changes when CamStartAni is called. Height, depth and angle hold for one second, then
// reach the top view during the next one.
TEST_F(CaseAniTest, CameraIntroWaitsOneSecondThenReachesTheTopView) {
  struct Case {
    int kind;
    float x, y, z;
  } cases[] = {
      {0, 1.663f, 1.66f, 2.2339f}, {1, 1.643f, 1.66f, 2.2339f}, {2, 1.663f, 2.0f, 2.3339f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    cam().setPosition(kCameraStart);
    cam().setEulerAngles({25, 180, 0});
    CaseAni_ctr* s = stage(c.kind);
    // Read after stage(), because staging kind 2 moves the camera away from kCameraStart. A value
    // taken earlier would give the wrong height and depth for the waiting second.
    const glm::vec3 before = cam().position();
    s->CamStartAni();
    EXPECT_FLOAT_EQ(cam().position().x, c.x);  // a flat case's camera moves across at once
    run(1.0f);
    EXPECT_TRUE(near(cam().position(), {c.x, before.y, before.z}));
    EXPECT_TRUE(facing(cam(), {25, 180, 0}));
    run(1.0f);
    EXPECT_TRUE(near(cam().position(), {c.x, c.y, c.z}));
    EXPECT_TRUE(facing(cam(), {90, 180, 0}));
    world.Destroy(root);
  }
}

// ToPaintPos and CamToPaintPos jump straight to their poses, so no time is stepped. CamToPaintPos
// uses one top view for the three kinds, unlike the camera intro, which ends at y 2.0 for kind 2.
// What differs by kind here is the orthographic size, and OffCamStart must undo the projection
// that SetCamStart chose.
TEST_F(CaseAniTest, WorkingPoseTopViewAndOrthographicSizesByKind) {
  const float sizes[] = {0.136f, 0.15f, 0.26f};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    CaseAni_ctr* s = stage(kind);
    s->ToPaintPos();
    EXPECT_TRUE(near(root->transform().position(), s->newPos));
    EXPECT_TRUE(facing(root->transform(), {-90, 0, 0}));
    s->CamToPaintPos();
    EXPECT_TRUE(near(cam().position(), {1.663f, 1.66f, 2.2339f}));
    EXPECT_TRUE(facing(cam(), {90, 180, 0}));
    s->SetCamStart();
    EXPECT_EQ(view()->projection, engine::Projection::Orthographic);
    EXPECT_FLOAT_EQ(view()->orthographicSize, sizes[kind]);
    s->OffCamStart();
    EXPECT_EQ(view()->projection, engine::Projection::Perspective);
    world.Destroy(root);
  }
}

// The model's lift, the camera's move and the callback share one second, so the next step can
// start with everything in place. Kind 2 ends further back and lower, at z 2.8 and y 1.61.
// ToPaintPos and CamToPaintPos come first because the previous kind's presentation left the camera
// in its closing pose.
TEST_F(CaseAniTest, PresentationCompletesWithTheCameraHeightAfterOneSecond) {
  engine::GameObject* sun = world.CreateGameObject("Light");
  sun->AddComponent<engine::LightComponent>();
  sun->transform().setEulerAngles({50, -30, 7});
  sun->AddComponent<LightController>();
  struct Case {
    int kind;
    float camZ, camY;
  } cases[] = {{0, 2.6f, 1.66f}, {1, 2.6f, 1.66f}, {2, 2.8f, 1.61f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CaseAni_ctr* s = stage(c.kind);
    s->ToPaintPos();
    s->CamToPaintPos();
    const float done = completion(s->ToLastPosAni());
    EXPECT_FLOAT_EQ(done, 1.0f + kFrame);
    EXPECT_NEAR(root->transform().position().y, 1.6364f, 1e-5f);
    EXPECT_TRUE(facing(root->transform(), {0, 0, 0}));
    EXPECT_NEAR(cam().position().z, c.camZ, 1e-5f);
    EXPECT_NEAR(cam().position().y, c.camY, 1e-5f);
    EXPECT_TRUE(facing(cam(), {0, 180, 0}));
    world.Destroy(root);
  }
  // Checked once, after three presentations. The light's x and y angles are set to fixed targets,
  // so repeating the move does not add up, and the z angle of 7 it started with is kept. Red ends
  // at 227 / 255, about 0.89.
  EXPECT_TRUE(facing(sun->transform(), {-20, 162, 7}));
  EXPECT_NEAR(sun->GetComponent<engine::LightComponent>()->color.r, 0xE3 / 255.0f, 1e-6f);
}

// The step after the presentation hangs on its completion, so a lost camera must not swallow the
// callback. The model still rises to y 1.6364, the callback arrives at the usual time, and the log
// tells that the camera part was left out.
TEST_F(CaseAniTest, PresentationWithoutACameraStillCompletesForTheNextStep) {
  CaseAni_ctr* s = stage(0);
  world.Destroy(camera);
  frame();
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(completion(s->ToLastPosAni()), 1.0f + kFrame);
  EXPECT_NEAR(root->transform().position().y, 1.6364f, 1e-5f);
  EXPECT_TRUE(log.contains("no craft camera"));
}

// A turn from 0.1 to -360 degrees begins and ends at almost the same facing, so a turn along the
// shortest way would hardly move. Comparing end poses could not show that, so the test adds up the
// rotation frame by frame. Starting at 90, the sum is -90 to reach the front and -360 for the
// turn, -450 in all, in 0.8 + 2.5 = 3.3 s.
TEST_F(CaseAniTest, VictorySpinPlansAFullTurnThatIsNeverWrapped) {
  struct Case {
    float startY;
    float total;
    float turned;  // degrees about y over the whole spin, signed
  } cases[] = {
      {0.0f, 2.5f, -360.0f},    // no first turn; backwards from 0.1 to -360
      {0.05f, 2.5f, -360.05f},  // within 0.1 of the front counts as the front
      {90.0f, 3.3f, -450.0f},   // back to the front in 0.8 s, then a whole turn backwards
      {270.0f, 3.3f, 450.0f},   // on to 360 in 0.8 s, then a whole turn forwards from 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startY);
    CaseAni_ctr* s = stage(0);
    root->transform().setLocalEulerAngles({0, c.startY, 0});
    auto seq = s->RotateBySelf();
    std::optional<double> doneAt;
    seq->onComplete([&] { doneAt = world.time().time; });
    const double start = world.time().time;
    float turned = 0, last = root->transform().localEulerAngles().y;
    // The limit of 5 s lies above the longest plan of 3.3 s and ends the loop if the callback
    // never comes, so the assertion below fails instead of the test hanging.
    while (!doneAt && world.time().time - start < 5) {
      world.step(kFrame);
      const float y = root->transform().localEulerAngles().y;
      // Angles read back may jump at the 0/360 seam, and the remainder takes the jump out: from
      // 350 to 10 the difference is -340, which becomes +20.
      turned += std::remainder(y - last, 360.0f);  // each frame turns well under half a turn
      last = y;
    }
    ASSERT_TRUE(doneAt);
    const float took = static_cast<float>(*doneAt - start);
    EXPECT_GT(took, c.total);  // delivered on a frame after the one that ended it
    EXPECT_LE(took, c.total + 2 * kFrame);
    EXPECT_NEAR(turned, c.turned, 0.2f);
    world.Destroy(root);
  }
}

// The four moves run in the order of the mode, and the last depends on the first: CaseToBeiZiUp
// stores the painting position in originPos, and WatercolorAni brings the case back there.
// RanSeAni in between must return to the height it started from, 1.807. The callback of each move
// comes one frame after its full duration.
TEST_F(CaseAniTest, DyeCupMovesEndWhereTheWatercolourModeExpects) {
  CaseAni_ctr* s = stage(0);
  s->ToPaintPos();
  const glm::vec3 paint = root->transform().position();
  EXPECT_FLOAT_EQ(completion(s->CaseToBeiZiUp()), 2.0f + kFrame);
  EXPECT_TRUE(near(s->originPos, paint));
  EXPECT_TRUE(near(root->transform().position(), {1.318f, 1.807f, 2.424f}));
  EXPECT_TRUE(facing(root->transform(), {0, 0, 0}));

  EXPECT_FLOAT_EQ(completion(s->RanSeAni()), 3.0f + kFrame);
  EXPECT_NEAR(root->transform().position().y, 1.807f, 1e-5f);

  EXPECT_FLOAT_EQ(completion(s->RotateCamToShuiCaiPos()), 2.0f + kFrame);
  EXPECT_TRUE(near(cam().position(), {1.32f, 2.35f, 2.9197f}));
  EXPECT_TRUE(facing(cam(), {60, 180, 0}));

  EXPECT_FLOAT_EQ(completion(s->WatercolorAni()), 3.0f + kFrame);
  EXPECT_TRUE(near(root->transform().position(), paint));
  EXPECT_TRUE(facing(root->transform(), {-90, 0, 0}));
  EXPECT_TRUE(near(cam().position(), {1.663f, 1.66f, 2.2339f}));
  EXPECT_TRUE(facing(cam(), {90, 180, 0}));
}

// The dip takes three equal parts: down by 1 s, still until 2 s, back at the starting height by 3
// s. Its depth depends on the kind. On the way back the camera of kind 2 goes to cameraUpTarget,
// while kind 1 ignores that field and goes to a fixed point.
TEST_F(CaseAniTest, TheDipGoesDownAndBackUpAndTheCameraReturnsByKind) {
  struct Case {
    int kind;
    float dipY;
    glm::vec3 cameraEnd;
  } cases[] = {{1, 1.3f, {1.643f, 1.68f, 2.2339f}}, {2, 1.4f, {1.0f, 2.0f, 3.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CaseAni_ctr* s = stage(c.kind);
    s->cameraUpTarget = {1.0f, 2.0f, 3.0f};
    s->RanSeAni();
    run(1.0f);
    EXPECT_NEAR(root->transform().position().y, c.dipY, 1e-5f);
    run(1.0f);
    EXPECT_NEAR(root->transform().position().y, c.dipY, 1e-5f);  // waits a second in the dye
    run(1.0f);
    EXPECT_NEAR(root->transform().position().y, kOrigin.y, 1e-5f);
    // CaseToBeiZiUp, which normally stores this return position, is not run here, so the test sets
    // it before WatercolorAni reads it.
    s->originPos = kOrigin;
    s->WatercolorAni();
    run(3.0f);
    EXPECT_TRUE(near(cam().position(), c.cameraEnd));
    world.Destroy(root);
  }
}

// Each row after the first changes one condition of the drag that works: where the press begins,
// isSlide, or SlidingControl. A turn therefore needs all three, and the place of the press
// decides, not where the pointer goes later.
TEST_F(CaseAniTest, DragTurnsTheModelOnlyWhenThePressBeganOffTheInterface) {
  // A button in the bottom-left corner of the 800 x 600 screen.
  image("Button", canvas, {0, 0}, {200, 200})->gameObject().AddComponent<engine::Button>();
  struct Case {
    const char* name;
    glm::vec2 pressAt;
    bool isSlide, slidingControl;
    float turned;  // degrees about the world up axis
  } cases[] = {
      {"free drag", {400, 300}, true, true, -27.0f},  // 60 px x 0.1 x 180 x 0.025 s
      {"starts on a button", {100, 100}, true, true, 0.0f},
      {"not allowed", {400, 300}, false, true, 0.0f},
      {"pendant being dragged", {400, 300}, true, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseAni_ctr* s = stage(0);
    s->isSlide = c.isSlide;
    game->SlidingControl = c.slidingControl;
    const glm::quat before = root->transform().rotation();
    moveTo(c.pressAt);
    // The turn is scaled by frame time, so the frames have a fixed length. 60 x 0.1 x 180 x 0.025
    // gives 27 degrees, and a drag to the right turns the model the negative way.
    frame(1, 0.025f);
    press(c.pressAt);
    frame(1, 0.025f);
    moveTo(c.pressAt + glm::vec2(60, 0));  // leaves the button
    frame(1, 0.025f);
    release(c.pressAt + glm::vec2(60, 0));
    frame(1, 0.025f);
    EXPECT_FALSE(s->isCanSlider);
    // Multiplying by the inverse on the right leaves the rotation in world space, so the check
    // holds for the world's up axis however the model itself is tilted.
    const glm::quat turn = root->transform().rotation() * glm::inverse(before);
    EXPECT_TRUE(testing::sameRotation(
        turn, glm::angleAxis(glm::radians(c.turned), glm::vec3(0, 1, 0)), 0.01f));
    world.Destroy(root);
    frame(1, 0.025f);
  }
  // The last row leaves this false, which would keep later drags from turning a model.
  game->SlidingControl = true;
}

TEST_F(CaseAniTest, DeveloperKeysWorkOnlyInDeveloperRuns) {
  for (const bool dev : {false, true}) {
    SCOPED_TRACE(dev);
    engine::settings().loadFlags({{"dev", dev ? "1" : "0"}});
    CaseAni_ctr* s = stage(0);
    // The script names an absolute frame, so the key is planned for the one that frame() steps
    // next: at frame count 10 the line reads "11 key a". The same key is then expected to move
    // both model and camera in a developer run and neither in a normal one.
    world.input().loadScript(fmt::format("{} key a\n", world.time().frameCount + 1));
    frame();
    EXPECT_EQ(near(root->transform().position(), s->newPos), dev);
    EXPECT_EQ(near(cam().position(), {1.663f, 1.66f, 2.2339f}), dev);
    cam().setPosition(kCameraStart);
    world.Destroy(root);
    frame();
  }
}

// An asset may come without some of its layers, so each call must cope with a null part. The first
// half runs with no model and expects neutral answers: 0 pieces, no material, a scale of 1. The
// second half adds parts one by one and checks that the same calls now act on them.
TEST_F(CaseAniTest, LayerSwitchesAndLookupsToleratePartsTheAssetLacks) {
  CaseAni_ctr* s = stage(0);
  s->model = nullptr;
  s->ShowGlue(true);
  s->ShowPropylene(true);
  s->ShowMark(true);
  s->ShowBlot(true);
  s->ShowCore(true);
  s->ShowModelPlane();
  s->SwitchHandleCoreMa(4);
  s->ToggleMaterial(engine::Material("lit"));
  EXPECT_EQ(s->ShowClean2(), 0);
  EXPECT_EQ(s->GetPropyleneMaterial(), nullptr);
  EXPECT_EQ(s->GetModelScale(), glm::vec3(1.0f));

  auto part = [&](const char* name) {
    engine::GameObject* o = world.CreateGameObject(name);
    o->transform().SetParent(&root->transform(), false);
    o->SetActive(false);
    return o;
  };
  s->model = part("model");
  s->model->SetActive(true);
  s->model->transform().setLocalScale({2, 3, 4});
  s->model->AddComponent<engine::MeshRenderer>();
  s->glue = part("glue");
  s->clean2 = part("clean2");
  // ShowClean2 returns the number of children under clean2, so three pieces are hung there to tell
  // a real count from the 0 above.
  for (int k = 0; k < 3; ++k) part("piece")->transform().SetParent(&s->clean2->transform(), false);
  s->ShowGlue(true);
  EXPECT_TRUE(s->glue->activeSelf());
  s->ShowGlue(false);
  EXPECT_FALSE(s->glue->activeSelf());
  EXPECT_EQ(s->ShowClean2(), 3);
  EXPECT_TRUE(s->clean2->activeSelf());
  EXPECT_EQ(s->GetModelScale(), glm::vec3(2, 3, 4));
  s->ToggleMaterial(engine::Material("lit"));
  EXPECT_EQ(s->model->GetComponent<engine::MeshRenderer>()->material.shader, "lit");
  s->ShowModelPlane();
  EXPECT_TRUE(s->model->activeSelf());  // nothing stays when there is no plane
  s->modelPlane = part("modelPlane");
  s->ShowModelPlane();
  EXPECT_FALSE(s->model->activeSelf());
}

// An index picks both a texture and a child of the core, and it wraps around the length of the
// texture list. With ten textures, 13 becomes 3 and -1 becomes 9. The core has five children, so
// index 9 has a texture but no variant: the old variant is hidden and none takes its place.
TEST_F(CaseAniTest, HandleCoreShowsOneVariantAndTakesItsTexture) {
  auto* models = ModelReadInfo::Instance();
  frame();  // the catalog starts and reads its (empty) pack first
  std::vector<CatalogImage> textures;
  // The red value of each image is its index, so shownTexel() can tell from one pixel which
  // texture the core wears, with -1 for none.
  for (int k = 0; k < 10; ++k)
    textures.push_back(
        {"CoreMat" + std::to_string(k + 1),
         std::make_shared<engine::Image>(2, 2, engine::Color32{uint8_t(k), 0, 0, 255})});
  models->MaterialsDictionary.set(1, textures);
  models->MaterialsDictionary.set(2, {});
  game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = 1;

  CaseAni_ctr* s = stage(2);
  engine::GameObject* core = world.CreateGameObject("core");
  core->transform().SetParent(&root->transform(), false);
  core->SetActive(false);
  s->core = core;
  s->handleCoreMaterials = core->AddComponent<engine::MeshRenderer>();
  for (int k = 0; k < 5; ++k) {
    engine::GameObject* v = world.CreateGameObject("variant");
    v->transform().SetParent(&core->transform(), false);
    v->SetActive(false);
  }
  auto shownTexel = [&] {
    auto slot = s->handleCoreMaterial()->properties.texture(engine::kBaseMap);
    return slot && slot->image ? int(slot->image->get(0, 0).r) : -1;
  };
  auto shownVariants = [&] {
    std::vector<int> on;
    for (int k = 0; k < core->transform().childCount(); ++k)
      if (core->transform().GetChild(k)->gameObject().activeSelf()) on.push_back(k);
    return on;
  };

  s->SwitchHandleCoreMa(13);
  EXPECT_TRUE(core->activeSelf());
  EXPECT_EQ(shownVariants(), std::vector<int>{3});
  EXPECT_EQ(shownTexel(), 3);
  s->SwitchHandleCoreMa(-1);  // counts from the end
  EXPECT_EQ(shownTexel(), 9);
  EXPECT_EQ(shownVariants(), std::vector<int>{});  // this core has five variants only

  engine::LogCapture log;
  s->SwitchHandleCoreMa(7);
  EXPECT_TRUE(log.contains("none at 7"));
  EXPECT_EQ(shownTexel(), 7);
  s->SwitchHandleCoreMa(1);
  EXPECT_EQ(shownVariants(), std::vector<int>{1});
  // Neither group offers a texture to wrap around. The texture set by the earlier call with index
  // 1 must stay, while the variant still changes to 2.
  for (const int32_t group : {2, 42}) {  // an empty texture list, a model without a group
    SCOPED_TRACE(group);
    game->CurDayLevelInfos.CurLevelInfos.HaveModelIndex = group;
    s->SwitchHandleCoreMa(2);
    EXPECT_EQ(shownTexel(), 1);  // the core keeps its look
    EXPECT_EQ(shownVariants(), std::vector<int>{2});
  }
  EXPECT_TRUE(log.contains("no handle core textures for model 42"));
}

// The first call builds the burst from the template under the model's root, and later calls show
// the same object again, so repeated bursts do not pile up children. For kind 2 it is also moved
// forward by 0.05 and shrunk to a tenth.
TEST_F(CaseAniTest, StarBurstIsMadeOnceShownForASecondAndReused) {
  world.templates().add("test/Spark", [](engine::World& w) {
    engine::GameObject* o = w.CreateGameObject("Spark");
    o->AddComponent<engine::ParticleSystem>();
    return o;
  });
  for (const int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    CaseAni_ctr* s = stage(kind);
    s->spark = "test/Spark";
    s->ShowStars();
    engine::GameObject* burst = s->sparkOver.get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().parent(), &root->transform());
    if (kind == 2) {
      EXPECT_TRUE(near(burst->transform().localPosition(), {0, 0, 0.05f}));
      EXPECT_EQ(burst->transform().localScale(), glm::vec3(0.1f));
    }
    // The two checks lie on either side of one second, at 0.875 s and 1.125 s, so the exact frame
    // of hiding does not matter.
    run(0.875f);
    EXPECT_TRUE(burst->activeSelf());
    run(0.25f);
    EXPECT_FALSE(burst->activeSelf());
    s->ShowStars();
    EXPECT_EQ(s->sparkOver.get(), burst);
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_EQ(root->transform().childCount(), 2);  // the model and one burst
    world.Destroy(root);
  }
}

}  // namespace
}  // namespace game
