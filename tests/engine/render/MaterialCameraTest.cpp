/*
 * Checks the data a renderer is fed: a material's queue and properties, the matrices of a Camera
 * and the direction of a light. The camera tests send world points through view and projection and
 * look at where they land, so they pin down the axes and not single matrix entries. No window is
 * needed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

// Without a set queue the shader name decides; a set one wins, so "unlit" with 3100 is drawn at
// 3100.
TEST(Material, QueueFollowsShaderUnlessSet) {
  struct Case {
    const char* shader;
    std::optional<int> set;
    int expected;
  } cases[] = {{"unlit", {}, kOpaqueQueue},
               {"case", {}, kOpaqueQueue},
               {"transparent", {}, kTransparentQueue},
               {"unlit", 3100, 3100}};
  for (const auto& c : cases) {
    Material m(c.shader);
    m.renderQueue = c.set;
    EXPECT_EQ(m.queue(), c.expected) << c.shader;
  }
}

TEST(Material, PropertiesReadBackAndMissingAreNothing) {
  Image picture(2, 2);
  PropertySet p;
  p.setTexture(kPaintSurface, &picture, {TextureFilter::Nearest, TextureWrap::Repeat});
  p.setColor(kBaseColor, {1, 0, 0, 1});
  p.setFloat("_WetGloss", 0.25f);
  p.setVector(kBaseMapST, {2, 2, 0, 0});
  // The set holds a pointer to the picture, not a copy, so the picture has to outlive its use.
  EXPECT_EQ(p.texture(kPaintSurface)->image, &picture);
  EXPECT_EQ(p.texture(kPaintSurface)->sampling.wrap, TextureWrap::Repeat);
  EXPECT_EQ(*p.color(kBaseColor), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(*p.getFloat("_WetGloss"), 0.25f);
  EXPECT_EQ(*p.vector(kBaseMapST), glm::vec4(2, 2, 0, 0));
  // A property that was not set reads as empty, which callers can tell from a set value of zero.
  EXPECT_FALSE(p.texture(kReliefLayer));
  EXPECT_FALSE(p.getFloat("_BumpScale"));
  EXPECT_FALSE(p.empty());
  EXPECT_TRUE(PropertySet{}.empty());
}

// Where a world point lands in normalised device coordinates.
glm::vec3 project(const Camera& c, glm::vec3 p, float aspect = 1.0f) {
  glm::vec4 clip = c.projectionMatrix(aspect) * c.view() * glm::vec4(p, 1.0f);
  // The division by w gives the perspective: points farther away move towards the centre.
  return glm::vec3(clip) / clip.w;
}

TEST(Camera, PoseAndProjectionPlacePoints) {
  Camera c;
  c.position = {0, 0, 5};
  glm::vec3 ahead = project(c, {0, 0, 0});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  EXPECT_GT(project(c, {1, 0, 0}).x, 0.0f);
  EXPECT_GT(project(c, {0, 1, 0}).y, 0.0f);

  // Turned a quarter to the left, the camera sees -X ahead.
  c.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  c.position = {0, 0, 0};
  EXPECT_NEAR(project(c, {-5, 0, 0}).x, 0.0f, 1e-5f);
  EXPECT_NEAR(c.forward().x, -1.0f, 1e-5f);

  Camera ortho;
  ortho.projection = Projection::Orthographic;
  ortho.orthographicSize = 2.0f;
  ortho.position = {0, 0, 10};
  // orthographicSize is half the height of the view, so with 2 a point at y = 2 touches the top
  // edge.
  EXPECT_NEAR(project(ortho, {0, 2, 0}).y, 1.0f, 1e-5f);
  // Half the width is size times aspect, 2 x 2 = 4, so x = 4 touches the right edge.
  EXPECT_NEAR(project(ortho, {4, 0, 0}, 2.0f).x, 1.0f, 1e-5f);
}

TEST(Camera, LightAnglesTurnTheDirection) {
  // With no angles the light travels along -Z. The first angle tilts it down to -Y, the second
  // turns it about the vertical axis to -X.
  EXPECT_NEAR(DirectionalLight::fromAngles(0, 0).direction.z, -1.0f, 1e-5f);
  EXPECT_NEAR(DirectionalLight::fromAngles(-90, 0).direction.y, -1.0f, 1e-5f);
  EXPECT_NEAR(DirectionalLight::fromAngles(0, 90).direction.x, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
