/*
 * Checks that the tools and stickers are built with their components in the expected places, then
 * uses the tools on a staged case. World points are projected through the test's camera into mouse
 * events, the world is stepped frame by frame, and the result is read from the images of
 * paintTargets(). Those images are shared by the tools that paint them and the case layers that
 * show them. The camera must exist before any mouse call, and a tool must be made before the
 * finger rubs.
 */
#include "assets/templates/ToolTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/templates/DecorationTemplates.h"
#include "assets/templates/ModelTemplates.h"
#include "assets/templates/PaintTargets.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/paint/AirDrying.h"
#include "game/paint/ChuiFengJi.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/GluePaint.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/MarkDraw.h"
#include "game/paint/ModelCtr.h"
#include "game/paint/PaintSurface.h"
#include "tests/assets/templates/TemplateFixture.h"
#include "tests/support/MouseInput.h"

namespace assets {
namespace {

// One step at 60 frames a second; the 62 steps of a rub come to about one second of game time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kViewW = 540, kViewH = 960;

class ToolTemplatesTest : public TemplateTest {
 protected:
  // All three template sets are needed, since the tools are tried on cases. The screen size is
  // static state, so it is set here for each test instead of coming from a window.
  void SetUp() override {
    TemplateTest::SetUp();
    registerModelTemplates(world);
    registerToolTemplates(world);
    registerDecorationTemplates(world);
    engine::Screen::width = kViewW;
    engine::Screen::height = kViewH;
  }
  // The craft camera of the working pose and a model staged under it.
  game::CaseAni_ctr* stage(const std::string& model, int kind) {
    // The kind goes in before the model is made. The first step gives the new objects a frame
    // before they are moved; the second follows both moves, so the case and camera are in the
    // working pose when mouse points are projected. A missing template or stage component gives
    // null, which the caller has to check.
    game::GameController::Instance()->ModeIndex = kind;
    engine::GameObject* c = world.CreateGameObject("Main Camera");
    c->setTag("MainCamera");
    cam = c->AddComponent<engine::CameraComponent>();
    cam->nearPlane = 0.01f;
    engine::GameObject* root = world.Instantiate(model);
    auto* s = root ? root->GetComponent<game::CaseAni_ctr>() : nullptr;
    if (!s) return nullptr;
    world.step(kFrame);
    s->ToPaintPos();
    s->CamToPaintPos();
    world.step(kFrame);
    return s;
  }

  // Takes a world point and projects it through cam, so tests can aim at the case itself whatever
  // the camera's pose. cam must not be null.
  void mouse(engine::RawInputEvent::Type type, glm::vec3 at) {
    testsupport::feedMouse(world, type, testsupport::screenOf(*cam, at));
  }
  // The finger held down and moved across the middle of the case, there and back.
  void rub(const glm::vec3& centre) {
    // Half the width of the stroke: the finger covers 0.05 units along x, centred on the given
    // point.
    const glm::vec3 across{0.025f, 0.0f, 0.0f};
    mouse(engine::RawInputEvent::Type::MouseDown, centre - across);
    for (int f = 0; f <= 60; ++f) {
      // A triangle wave with a period of 40 frames. At f = 0 t is 1 and the finger is at centre -
      // across; at f = 20 t is 0 and it is at centre + across; f = 40 is back at the start and f =
      // 60 ends at centre + across. That makes three sweeps of at most 0.0025 units a frame, so
      // the stroke has no large jumps.
      const float t = std::abs(std::fmod(f / 20.0f, 2.0f) - 1.0f);
      mouse(engine::RawInputEvent::Type::MouseMove, centre + (1.0f - 2.0f * t) * across);
      world.step(kFrame);
    }
    // The release needs a step of its own, or the tool would not see it before the test reads the
    // result.
    mouse(engine::RawInputEvent::Type::MouseUp, centre);
    world.step(kFrame);
  }

  // The world owns the camera. The pointer is stale once the camera object is destroyed, until
  // stage() or the test sets it again.
  engine::CameraComponent* cam = nullptr;
};

// Counts the texels with an alpha above 0, so even a faint trace of paint is a hit.
int opaqueTexels(const engine::Image& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.get(x, y).a > 0;
  return n;
}

// Overwrites the target with full transparency. The source is one even colour, so its 4x4 size
// does not matter to the result.
void clear(engine::Image& image) {
  game::copyOver(engine::Image(4, 4, {0, 0, 0, 0}), image);
}

TEST_F(ToolTemplatesTest, OneGlueBottleAndDryerPerShopItemAndTheMarkerPen) {
  const struct {
    const char* folder;
    const char* shopPictures;
  } tools[] = {{kGlueBottleFolder, "Texture/Fashion/Glue"},
               {kDryerFolder, "Texture/Fashion/Dryer"}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.folder);
    const auto paths = game::templatePathsUnder(world, t.folder);
    EXPECT_EQ(paths.size(),
              engine::resources().list(t.shopPictures, engine::ResourceKind::Texture).size());
    // Asserted, not expected, because front() on an empty list is undefined.
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(paths.front().ends_with("1"));
  }
  EXPECT_TRUE(world.templates().has(kMarkPenPath));
}

TEST_F(ToolTemplatesTest, ToolsCarryTheirPaintersWhereThePaintersLookForThem) {
  engine::GameObject* bottle = world.Instantiate(std::string(kGlueBottleFolder) + "/JiaoShui1");
  ASSERT_NE(bottle, nullptr);
  EXPECT_NE(bottle->GetComponent<game::JiaoShuiComponent>(), nullptr);
  // The working end is found by position, as the second child, so the order of a tool's children
  // is part of what its template promises. The pen below follows the same rule.
  engine::GameObject& nozzle = bottle->transform().GetChild(1)->gameObject();
  auto* glue = nozzle.GetComponent<game::GluePaintComponent>();
  ASSERT_NE(glue, nullptr);
  ASSERT_NE(glue->painter(), nullptr);
  // Addresses are compared, not contents: the painter has to write into the very images that the
  // case layers show, and an equal copy would leave the case blank.
  EXPECT_EQ(glue->painter()->glue.textures().rt, &paintTargets().glue);
  EXPECT_EQ(glue->painter()->glue.textures().rt2, &paintTargets().sheen);
  EXPECT_TRUE(nozzle.GetComponent<engine::Collider>()->isTrigger);
  // The rays run against the transform's forward axis, so the nozzle's own forward has to point
  // straight up.
  EXPECT_LT(glm::distance(-nozzle.transform().forward(), glm::vec3(0, -1, 0)), 1e-4f)
      << "the glue rays go down into the case";

  engine::GameObject* dryer = world.Instantiate(std::string(kDryerFolder) + "/ChuiFengJi1");
  ASSERT_NE(dryer, nullptr);
  auto* blower = dryer->GetComponent<game::ChuiFengJiComponent>();
  ASSERT_NE(blower, nullptr);
  ASSERT_TRUE(blower->smokePS);
  EXPECT_FALSE(blower->smokePS->isEmitting()) << "the air blows only while the finger is down";
  EXPECT_NE(dryer->GetComponent<game::AirDryingComponent>(), nullptr);

  engine::GameObject* pen = world.Instantiate(kMarkPenPath);
  ASSERT_NE(pen, nullptr);
  EXPECT_NE(pen->GetComponent<game::JiaoShuiComponent>(), nullptr);
  engine::GameObject& tip = pen->transform().GetChild(1)->gameObject();
  auto* markTip = tip.GetComponent<game::MarkDrawComponent>();
  ASSERT_NE(markTip, nullptr);
  EXPECT_EQ(markTip->tip()->rt1, &paintTargets().marks);
  EXPECT_TRUE(tip.GetComponent<engine::Collider>()->isTrigger);
}

TEST_F(ToolTemplatesTest, StickersCarryTheirHandlesAndControllers) {
  engine::GameObject* sticker = world.Instantiate("prefabs/sticker/Sticker1");
  ASSERT_NE(sticker, nullptr);
  EXPECT_NE(sticker->GetComponent<game::DecalCtr>(), nullptr);
  // Unlike the nozzle and the pen tip, which are triggers, a sticker's body has a solid collider.
  EXPECT_FALSE(sticker->GetComponent<engine::Collider>()->isTrigger);
  EXPECT_NEAR(game::stickerTurn(sticker->transform().rotation()), 0.0f, 1e-3f);
  EXPECT_LT(glm::distance(sticker->transform().rotation() * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)),
            1e-4f)
      << "lying on the case, facing up";
  engine::Transform& overlay = *sticker->transform().GetChild(0);
  // The children at 1 and 2 are the buttons and need colliders to be touched; the count is
  // asserted first so that the indexes are valid.
  ASSERT_EQ(overlay.childCount(), 3);
  for (int button : {1, 2})
    EXPECT_NE(overlay.GetChild(button)->gameObject().GetComponent<engine::Collider>(), nullptr)
        << button;
  EXPECT_NE(sticker->transform().GetChild(1)->gameObject().GetComponent<engine::MeshRenderer>(),
            nullptr);

  engine::GameObject* model = world.Instantiate("prefabs/3dmodel/Sticker3D1");
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->GetComponent<game::ModelCtr>(), nullptr);
  EXPECT_NE(model->GetComponent<engine::Collider>(), nullptr);
}

// The tools keep the height they are made at: their working ends must reach the case of every
// kind they serve, staged in its working pose, and paint the surfaces its layers show.
TEST_F(ToolTemplatesTest, EachToolPaintsACaseOfEveryKindFromWhereItIsMade) {
  const struct {
    const char* model;
    int kind;
  } cases[] = {{"prefabs/Model/Phone/Phone1", 0}, {"prefabs/Model/Flat/Flat1", 1}};
  PaintTargets& t = paintTargets();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    game::CaseAni_ctr* s = stage(c.model, c.kind);
    ASSERT_NE(s, nullptr);
    const glm::vec3 centre = s->model->transform().position();
    // The glue layer shows the sheen image, not the glue image that the same painter also writes;
    // the mark layer shows the marks.
    for (const auto& [layer, shown] :
         {std::pair{s->glue, &t.sheen}, std::pair{s->mark, &t.marks}}) {
      const auto slot = layer->GetComponent<engine::MeshRenderer>()->material.properties.texture(
          engine::kBaseMap);
      ASSERT_TRUE(slot);
      EXPECT_EQ(slot->image, shown) << layer->name();
    }
    // Both layers start inactive and are switched on before the tools work on them.
    s->ShowGlue(true);
    s->ShowMark(true);

    engine::GameObject* bottle = world.Instantiate(std::string(kGlueBottleFolder) + "/JiaoShui2");
    game::GluePaint* glue = bottle->transform()
                                .GetChild(1)
                                ->gameObject()
                                .GetComponent<game::GluePaintComponent>()
                                ->painter();
    // The painter belongs to the nozzle's component, so it is set up, used and read before the
    // bottle is destroyed.
    glue->GlueInit();
    glue->canDraw = true;
    rub(centre);
    EXPECT_GT(glue->percent(), 0);
    EXPECT_GT(opaqueTexels(t.sheen), 0);
    world.Destroy(bottle);

    // The drying image is emptied so that the texels counted below come from this rub, and the
    // paint image gets an opaque colour so that the dryer has paint under it.
    clear(t.drying);
    game::copyOver(engine::Image(4, 4, {200, 100, 150, 255}), t.paint);
    engine::GameObject* dryer = world.Instantiate(std::string(kDryerFolder) + "/ChuiFengJi3");
    rub(centre);
    EXPECT_GT(opaqueTexels(t.drying), 0);
    world.Destroy(dryer);

    // The pen comes from the marker controller, which opens its tip while the finger is down.
    auto* host = world.CreateGameObject("Marker")->AddComponent<game::Draw_AlphaComponent>();
    // The path has to be set before CreateMark, which makes the pen from it.
    host->penTemplate = kMarkPenPath;
    auto blackAlpha = engine::resources().texture("Texture/Case/BlackAlpha");
    auto brush = engine::resources().texture("Texture/Brush/Marker");
    // The textures go in as plain pointers, so the local handles must outlive the marker; they
    // stay in scope until the host is destroyed at the end of this pass.
    auto marker = std::make_unique<game::Draw_Alpha>(
        game::Draw_Alpha::Textures{&t.marks, blackAlpha.get(), brush.get()}, host->gameHooks());
    marker->SetBrushColor(game::Rgba(0.1f, 0.3f, 0.9f, 1.0f));
    marker->CreateMark();
    // Ownership moves to the host here and the local pointer is empty afterwards, so the brush
    // colour and the pen are set up first.
    host->Own(std::move(marker));
    world.step(kFrame);
    rub(centre);
    EXPECT_GT(opaqueTexels(t.marks), 0);
    world.Destroy(&host->gameObject());
    // The pen is a separate object in the world, so it is looked up by name and removed as well as
    // its host.
    world.Destroy(world.Find("MarkPen"));
    world.Destroy(&s->gameObject());
    world.Destroy(&cam->gameObject());
    // A step after the destroys clears the old camera and pen away before the next row makes new
    // ones with the same names.
    world.step(kFrame);
  }
}

// A handle's pen is raised above the template's height and keeps that height as it follows the
// finger.
TEST_F(ToolTemplatesTest, AHandlesMarkerPenStaysRaisedWhileItFollowsTheFinger) {
  game::GameController::Instance()->ModeIndex = 2;
  engine::GameObject* c = world.CreateGameObject("Main Camera");
  c->setTag("MainCamera");
  cam = c->AddComponent<engine::CameraComponent>();
  // The camera looks straight down from above the tool origin, so rubbing around that point stays
  // in view. No case is staged: this test follows the pen's position and leaves painting aside,
  // which is why two textures can be null.
  c->transform().setPosition({kToolOrigin.x, 1.98f, kToolOrigin.z});
  c->transform().setEulerAngles({90.0f, 180.0f, 0.0f});
  auto* host = world.CreateGameObject("Marker")->AddComponent<game::Draw_AlphaComponent>();
  host->penTemplate = kMarkPenPath;
  auto marker = std::make_unique<game::Draw_Alpha>(
      game::Draw_Alpha::Textures{&paintTargets().marks, nullptr, nullptr}, host->gameHooks());
  marker->CreateMark();
  host->Own(std::move(marker));
  engine::GameObject* pen = world.Find("MarkPen");
  ASSERT_NE(pen, nullptr);
  const float raised = kToolOrigin.y + game::Draw_Alpha::kHandleRaise;
  EXPECT_NEAR(pen->transform().position().y, raised, 1e-5f);
  rub(kToolOrigin);
  // The tolerance is wider than before the rub, to leave room for rounding over the frames of
  // movement.
  EXPECT_NEAR(pen->transform().position().y, raised, 1e-4f);
  // The last move of the rub is 0.025 to the side of the origin, so a pen that followed is well
  // past 0.001 from it.
  EXPECT_GT(std::abs(pen->transform().position().x - kToolOrigin.x), 0.001f) << "it followed";
}

}  // namespace
}  // namespace assets
