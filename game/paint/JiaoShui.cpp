/*
 * Moves a tool to the finger in one of two ways chosen by isRange: freely in the physics step, or
 * held within a circle in the frame update. The circle is centred where the tool stood at Start.
 */
#include "game/paint/JiaoShui.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace game {

void JiaoShui::Start(const glm::vec3& cameraPosition) {
  DaojuBase::Start(cameraPosition);
  circleCenterX = position.x;
  circleCenterZ = position.z;
}

void JiaoShui::FixedUpdate(const PropFrame& frame) {
  if (isRange || !frame.held || CheckClickUI()) return;
  position = FingerPoint(frame);
}

void JiaoShui::Update(const PropFrame& frame) {
  if (!isRange) return;
  if (frame.pressBegan) {
    // Decided once at the press and kept for the whole drag, so a drag begun on the interface
    // never stirs.
    pressOnUI_ = hooks_.uiLayerUnderPointer && hooks_.uiLayerUnderPointer();
    engine::logInfo("{}", pressOnUI_ ? "点击到了UI元素" : "点击没有发生在UI上");
  }
  if (frame.held && !CheckClickUI() && !pressOnUI_) {
    glm::vec3 p = FingerPoint(frame);
    float dx = p.x - circleCenterX, dz = p.z - circleCenterZ;
    float d = std::hypot(dx, dz);
    // Scales the offset back onto the rim and keeps its direction: with radius 0.1, an offset of
    // (0.2, 0) has d = 0.2 and becomes (0.1, 0). Height is left unchanged.
    if (d > circleRadius) {
      dx *= circleRadius / d;
      dz *= circleRadius / d;
    }
    if (!isPlayStir) {
      isPlayStir = true;
      if (hooks_.playStir) hooks_.playStir();
    }
    position.x = circleCenterX + dx;
    position.z = circleCenterZ + dz;
  }
  if (frame.released && isPlayStir) {
    isPlayStir = false;
    if (hooks_.pauseStir) hooks_.pauseStir();
  }
}

void JiaoShui::ReplaceMaterial(std::shared_ptr<const engine::Image> texture) {
  if (hooks_.setBaseMap) hooks_.setBaseMap(std::move(texture));
}

void JiaoShui::ReplaceColor(const Rgba& color) {
  if (hooks_.setTipColor) hooks_.setTipColor(color);
}

}  // namespace game
