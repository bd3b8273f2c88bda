/*
 * Holds one glue bottle at a time and forwards the glue step's calls to the painter found on it.
 * readBottles must run before make, since ids index its list; make leaves the bottle hidden, and
 * show activates it and starts its hand tool. The painter is looked up again on every call, so
 * calls without a bottle do nothing or give a default.
 */
#include "assets/scenes/GlueBottle.h"

#include "assets/templates/ToolTemplates.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/paint/GluePaint.h"
#include "game/paint/HandToolInput.h"
#include "game/paint/JiaoShuiComponent.h"

namespace assets {
namespace {
constexpr float kTipOverHandle = 0.003f;
}  // namespace

void GlueBottle::readBottles(engine::World& world) {
  bottles_ = game::templatePathsUnder(world, kGlueBottleFolder);
  if (bottles_.empty()) engine::logWarn("{}: no glue bottles under {}", label_, kGlueBottleFolder);
}

// The old bottle goes first, so an id outside the list leaves no bottle at all.
void GlueBottle::make(engine::World& world, int id) {
  destroy();
  if (id < 0 || id >= count()) return;
  bottle_ = world.Instantiate(bottles_[id]);
  if (!bottle_) return;
  bottle_->SetActive(false);
  if (!painter()) engine::logWarn("{}: glue bottle {} has no glue painter", label_, id);
}

void GlueBottle::show(std::optional<float> handleTop) {
  engine::GameObject* bottle = bottle_.get();
  if (!bottle) return;
  bottle->SetActive(true);
  auto* hand = bottle->GetComponent<game::JiaoShuiComponent>();
  game::JiaoShui* tool = hand ? hand->tool() : nullptr;
  if (!tool) return;
  // A face at height 0.5 puts the tool at 0.503. This comes before startHandTool, which is given
  // the adjusted tool.
  if (handleTop) {
    tool->position.y = *handleTop + kTipOverHandle;
    tool->positionShift.y = 0.0f;
    bottle->transform().setPosition(tool->position);
  }
  game::startHandTool(*tool, *bottle);
}

void GlueBottle::destroy() {
  // Must come first: the painter is reached through bottle_, which is cleared below.
  soundOff();
  if (engine::GameObject* bottle = bottle_.get()) {
    bottle->SetActive(false);
    bottle->world().Destroy(bottle);
  }
  bottle_ = nullptr;
}

void GlueBottle::init() {
  if (game::GluePaint* glue = painter()) glue->GlueInit();
}

bool GlueBottle::canDraw() const {
  const game::GluePaint* glue = painter();
  return glue ? glue->canDraw : canDraw_;
}

// The flag is also kept here to answer canDraw when there is no painter. It is not copied to a
// bottle made later, whose painter keeps its own flag until the next call.
void GlueBottle::setCanDraw(bool on) {
  canDraw_ = on;
  if (game::GluePaint* glue = painter()) glue->canDraw = on;
}

float GlueBottle::percent() const {
  const game::GluePaint* glue = painter();
  return glue ? glue->percent() : 100.0f;
}

// The mesh's centre is in local space and is turned into a world position for the painter.
void GlueBottle::startCircle(const engine::MeshRenderer* caseMesh) {
  game::GluePaint* glue = painter();
  if (glue && caseMesh && caseMesh->mesh)
    glue->StartCircle(caseMesh->transform().TransformPoint(caseMesh->mesh->bounds().center()));
}

void GlueBottle::fillAll() {
  if (game::GluePaint* glue = painter()) {
    glue->FillAll();
    engine::logInfo("{}: the glue covers {:.0f}% of the case", label_, glue->percent());
  }
}

void GlueBottle::soundOff() {
  if (game::GluePaint* glue = painter()) glue->OFFGlueSound();
}

game::GluePaint* GlueBottle::painter() const {
  return bottleGluePainter(bottle_.get());
}

}  // namespace assets
