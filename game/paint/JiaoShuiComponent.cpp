/*
 * Connects a hand tool to its scene object. Each physics step and each frame reads the pointer
 * afresh, lets the tool move itself, then copies its position to the transform. The hooks work the
 * other way, letting the tool query the interface, play sounds and change materials.
 */
#include "game/paint/JiaoShuiComponent.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/paint/HandToolInput.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

namespace {
constexpr int kUiLayer = 5;  // the layer named "UI"
}  // namespace

void JiaoShuiComponent::Bind(JiaoShui& tool) {
  tool_ = &tool;
  startHandTool(tool, gameObject());
}

// Callers check tool_ first. The transform is written only when the position differs.
void JiaoShuiComponent::place() {
  if (transform().position() != tool_->position) transform().setPosition(tool_->position);
}

void JiaoShuiComponent::fixedUpdate() {
  if (!tool_) return;
  tool_->FixedUpdate(readPropFrame(world()));
  place();
}

void JiaoShuiComponent::update() {
  if (!tool_) return;
  tool_->Update(readPropFrame(world()));
  place();
}

// Several hooks capture this component, so they must not be called after it is gone.
JiaoShui::Hooks JiaoShuiComponent::gameHooks() {
  JiaoShui::Hooks hooks;
  hooks.uiLayerUnderPointer = [this] {
    engine::EventSystem* events = engine::EventSystem::current(world());
    if (!events) return false;
    for (const engine::RaycastResult& r : events->RaycastAll(world().input().mousePosition()))
      if (r.gameObject && r.gameObject->layer() == kUiLayer) return true;
    return false;
  };
  hooks.playStir = [] { playEffect(SoundEnum::Stir, true); };
  hooks.pauseStir = pauseEffectLoop;
  // The renderer only reads the picture; the shared copy keeps it alive while it is shown.
  hooks.setBaseMap = [this](std::shared_ptr<const engine::Image> texture) {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (!r) r = gameObject().GetComponentInChildren<engine::MeshRenderer>();
    if (!r || !texture) return;
    // The member takes ownership before the material gets the bare pointer, so the picture stays
    // alive after the caller drops its own reference.
    baseMap_ = std::move(texture);
    r->material.properties.setTexture(engine::kBaseMap, const_cast<engine::Image*>(baseMap_.get()));
  };
  hooks.setTipColor = [this](Rgba colour) {
    auto renderers = gameObject().GetComponentsInChildren<engine::MeshRenderer>();
    // Index 1 is the tip, so an object with fewer than two renderers is left uncoloured.
    if (renderers.size() < 2) return;
    renderers[1]->material.properties.setColor(engine::kBaseColor, colour);
  };
  return hooks;
}

}  // namespace game
