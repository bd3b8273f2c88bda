#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/paint/JiaoShui.h"
#include "game/paint/OwnedPart.h"

namespace game {

// A free hand tool in a scene (glue bottle, marker pen, stirring stick): feeds the tool the
// pointer through the main camera and puts its object where the tool is.
class JiaoShuiComponent : public engine::Component, OwnedPart<JiaoShui> {
 public:
  // Takes the tool's position from this object and the camera's height as its depth.
  void Bind(JiaoShui& tool);
  void Own(std::unique_ptr<JiaoShui> tool) { Bind(keep(std::move(tool))); }
  JiaoShui* tool() const { return tool_; }

  void fixedUpdate() override;
  void update() override;

  // The tool's hooks on this object: "_BaseMap" of its mesh renderer, "_BaseColor" of the first
  // renderer below it (the pen tip), the layer "UI" test of the world's event system and the
  // "Stir" loop.
  JiaoShui::Hooks gameHooks();

 private:
  void place();
  JiaoShui* tool_ = nullptr;
  std::shared_ptr<const engine::Image> baseMap_;  // kept alive while the material shows it
};

}  // namespace game
