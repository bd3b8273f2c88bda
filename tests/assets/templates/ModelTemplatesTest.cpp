/*
 * Registers the model templates in a fresh world and checks what they build. The picture folders
 * of the content pack set the expected number of templates, so no counts are fixed here. One case
 * per table row is then instantiated, and its parts are reached through the references that its
 * stage component holds. The effect templates get the same treatment. The kind is shared through
 * the GameController singleton, so it has to be set before a case is made.
 */
#include "assets/templates/ModelTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Particles.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/modes/BottomLight.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/CaseEffect.h"
#include "game/modes/ParticleCase.h"
#include "tests/assets/templates/TemplateFixture.h"

namespace assets {
namespace {

// Registration follows the base set-up because that opens the content pack and forgets the
// previous test's template index.
class ModelTemplatesTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    registerModelTemplates(world);
  }
};

bool hasMeshCollider(const engine::GameObject& o) {
  return o.GetComponent<engine::MeshCollider>() != nullptr;
}

TEST_F(ModelTemplatesTest, OneTemplatePerModelPictureOfEachKind) {
  const struct {
    const char* templates;
    const char* pictures;
  } kinds[] = {{"prefabs/Model/Phone", "Texture/UI/Phone"},
               {"prefabs/Model/Flat", "Texture/UI/Flat"},
               {"prefabs/Model/Handle", "Texture/UI/Handle"},
               {"prefabs/paopaoCase/Phone", "Texture/UI/PopBubbles"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.templates);
    const auto paths = game::templatePathsUnder(world, k.templates);
    // Without this check two empty lists would agree, 0 against 0, and a folder that lost both its
    // templates and its pictures would pass.
    EXPECT_FALSE(paths.empty());
    EXPECT_EQ(paths.size(),
              engine::resources().list(k.pictures, engine::ResourceKind::Texture).size());
  }
}

TEST_F(ModelTemplatesTest, EveryKindCarriesItsStageAndLayers) {
  // The last two columns say which extra part a kind must have: the plane goes with kind 1, the
  // core with kind 2. The paopaoCase template lives in another folder but is staged as kind 0, so
  // it must have neither.
  const struct {
    int kind;
    const char* path;
    bool plane, core;
  } kinds[] = {{0, "prefabs/Model/Phone/Phone1", false, false},
               {1, "prefabs/Model/Flat/Flat1", true, false},
               {2, "prefabs/Model/Handle/Handle1", false, true},
               {0, "prefabs/paopaoCase/Phone/PaopaoCase1", false, false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.path);
    // Set before the instantiation, so that the new object finds its own kind and not the one left
    // by the previous row.
    game::GameController::Instance()->ModeIndex = k.kind;
    engine::GameObject* root = world.Instantiate(k.path);
    ASSERT_NE(root, nullptr);
    auto* stage = root->GetComponent<game::CaseAni_ctr>();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(glm::all(glm::equal(stage->ori_pos, kModelOrigin)));
    auto* effect = root->GetComponent<game::CaseEffect>();
    ASSERT_NE(effect, nullptr);
    // These fields hold template paths, so a misspelt one would go unnoticed until it was
    // instantiated; looking each up in the registry catches it here.
    EXPECT_TRUE(world.templates().has(effect->caseEffect));
    EXPECT_TRUE(world.templates().has(effect->bottomLight));
    EXPECT_TRUE(world.templates().has(stage->spark));

    // The references are asserted before they are followed, as an empty one would end the whole
    // test program instead of failing this test.
    ASSERT_TRUE(stage->model);
    EXPECT_EQ(stage->model->layer(), 9);
    EXPECT_TRUE(hasMeshCollider(*stage->model));
    ASSERT_TRUE(stage->mesh);
    EXPECT_TRUE(stage->mesh->mesh);
    ASSERT_TRUE(stage->glue);
    EXPECT_EQ(stage->glue->layer(), 16);
    EXPECT_EQ(stage->glue->tag(), "Glue");
    EXPECT_TRUE(hasMeshCollider(*stage->glue));
    ASSERT_TRUE(stage->mark);
    EXPECT_EQ(stage->mark->layer(), 13);
    EXPECT_TRUE(hasMeshCollider(*stage->mark));
    ASSERT_NE(stage->GetPropyleneMaterial(), nullptr);
    EXPECT_TRUE(stage->GetPropyleneMaterial()->properties.color("TColor"));
    // A new case starts with the layers of its later steps switched off; a template that left one
    // active would show it from the start.
    for (const auto& hidden : {stage->glue, stage->mark, stage->propylene, stage->blot})
      EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(stage->ShowClean2(), 4);
    // Comparing as bool tests both directions: a part that is present where the table says false
    // fails too.
    EXPECT_EQ(bool(stage->modelPlane), k.plane);
    if (k.plane) {
      // Paintable in the model's place: the glue step hides the model behind it.
      EXPECT_EQ(stage->modelPlane->layer(), stage->model->layer());
      EXPECT_TRUE(hasMeshCollider(*stage->modelPlane));
    }
    EXPECT_EQ(bool(stage->core), k.core);
    if (k.core) {
      EXPECT_EQ(stage->core->transform().childCount(), 10);
      EXPECT_NE(stage->handleCoreMaterial(), nullptr);
    }
    world.Destroy(root);
  }
}

TEST_F(ModelTemplatesTest, EffectsAreMadeOfTheirParts) {
  engine::GameObject* effect = world.Instantiate("prefabs/Effect/CaseEffect");
  ASSERT_NE(effect, nullptr);
  auto* particles = effect->GetComponent<game::ParticleCase>();
  ASSERT_NE(particles, nullptr);
  // The two lists are held to each other's length, so an entry added to one needs a partner in the
  // other.
  EXPECT_EQ(particles->colorSmokeList.size(), particles->floorList.size());
  EXPECT_TRUE(particles->bubbles && particles->bubblesFire && particles->fireworks &&
              particles->ghost);
  engine::GameObject* light = world.Instantiate("prefabs/Effect/BottomLight");
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->GetComponent<game::BottomLight>()->IsRotate);
  engine::GameObject* spark = world.Instantiate("prefabs/Effect/Spark");
  ASSERT_NE(spark, nullptr);
  auto* stars = spark->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(stars, nullptr);
  EXPECT_NE(stars->texture, nullptr);
  EXPECT_FALSE(stars->looping);
}

}  // namespace
}  // namespace assets
