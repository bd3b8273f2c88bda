#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SceneRendering.h"
#include "engine/render/SoftwareCapture.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A camera at the origin looking along +Z (the scene's forward) at boxes in front of it.
class SoftwareCaptureTest : public ::testing::Test {
 protected:
  SoftwareCaptureTest() {
    camera = world.CreateGameObject("Camera")->AddComponent<CameraComponent>();
    camera->background = {0.0f, 1.0f, 0.0f, 1.0f};
    camera->fieldOfView = 40.0f;
  }
  MeshRenderer* box(glm::vec3 at, glm::vec4 colour, const char* shader = "unlit") {
    GameObject* o = world.CreateGameObject("Box");
    o->transform().setPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    r->material = Material(shader);
    r->material.properties.setColor(kBaseColor, colour);
    return r;
  }
  Image shot() { return *softwareCapture(world, *camera, 80, 100); }

  World world;
  CameraComponent* camera = nullptr;
};

TEST_F(SoftwareCaptureTest, DrawsWhatIsInFrontNearestFirstOnTheBackground) {
  box({0.0f, 0.0f, 6.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  box({0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f, 1.0f});   // nearer: hides the red one
  box({0.0f, 0.0f, -4.0f}, {1.0f, 1.0f, 1.0f, 1.0f});  // behind the camera
  const Image picture = shot();
  EXPECT_EQ(picture.get(40, 50), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(picture.get(1, 1), (Color32{0, 255, 0, 255}));
}

TEST_F(SoftwareCaptureTest, BaseMapAndPaintSurfaceShowTheirPictures) {
  MeshRenderer* r = box({0.0f, 0.0f, 4.0f}, glm::vec4(1.0f));
  Image base(4, 4, {200, 200, 200, 255}), paint(4, 4, {0, 0, 0, 0});
  paint.fill({255, 0, 0, 255});
  r->material.properties.setTexture(kBaseMap, &base);
  EXPECT_EQ(shot().get(40, 50), (Color32{200, 200, 200, 255}));
  r->material.properties.setTexture(kPaintSurface, &paint);
  EXPECT_EQ(shot().get(40, 50), (Color32{255, 0, 0, 255}));
}

TEST_F(SoftwareCaptureTest, TransparentFilmsBlendAndLayersOutsideTheMaskAreLeftOut) {
  box({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 1.0f, 1.0f});
  // One face, as a film over the case is: a box's back face would blend a second time.
  box({0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f, 0.5f}, "transparent")->mesh =
      std::make_shared<Mesh>(makeQuad(1.0f, 1.0f));
  const Color32 mixed = shot().get(40, 50);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  camera->cullingMask = 0;
  EXPECT_EQ(shot().get(40, 50), (Color32{0, 255, 0, 255}));
}

}  // namespace
}  // namespace engine
