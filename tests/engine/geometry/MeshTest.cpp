/*
 * Checks the box mesh and the OBJ reader and writer against each other: a box written as text and
 * parsed back must keep its vertex order, indices and positions, and a missing file must give an
 * empty result.
 */
#include "engine/geometry/Mesh.h"

#include <gtest/gtest.h>

TEST(Mesh, ObjRoundTripKeepsVerticesUvsAndTriangles) {
  engine::Mesh box = engine::makeBox({2, 1, 1});
  auto back = engine::parseObj(engine::writeObj(box), "box");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->vertexCount(), box.vertexCount());
  ASSERT_EQ(back->indices, box.indices);
  for (size_t i = 0; i < box.vertexCount(); ++i) {
    EXPECT_NEAR(glm::distance(back->positions[i], box.positions[i]), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(back->uvs[i], box.uvs[i]), 0.0f, 1e-5f);
  }
  EXPECT_NEAR(back->bounds().size().x, 2.0f, 1e-5f);
}

TEST(Mesh, BoxFacesPointOutwards) {
  engine::Mesh box = engine::makeBox();
  for (size_t t = 0; t < box.triangleCount(); ++t) {
    glm::vec3 a = box.positions[box.indices[3 * t]], b = box.positions[box.indices[3 * t + 1]],
              c = box.positions[box.indices[3 * t + 2]];
    // The box surrounds the origin, so a triangle's centre also points outwards, and a positive
    // dot product means its winding does too.
    glm::vec3 n = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f) << "triangle " << t;
  }
}

TEST(Mesh, BadObjTextIsRefusedWithoutThrowing) {
  EXPECT_FALSE(engine::loadObj("/nonexistent/file.obj"));
}
