#pragma once

#include <functional>
#include <glm/vec2.hpp>

namespace game {

// Tells whether the pointer was let go over an on-screen element.
class ClickDetector {
 public:
  struct Release {
    bool mouseReleased = false;
    bool firstTouchEnded = false;
    glm::vec2 mousePosition{0.0f}, touchPosition{0.0f};
  };
  using OverUI = std::function<bool(glm::vec2 screenPoint)>;

  explicit ClickDetector(OverUI overUI) : overUI_(std::move(overUI)) {}

  // True when the mouse button was released over an element, or the first touch ended over one.
  bool OnUIPutUp(const Release& r) const {
    if (!overUI_) return false;
    return (r.mouseReleased && overUI_(r.mousePosition)) ||
           (r.firstTouchEnded && overUI_(r.touchPosition));
  }

 private:
  OverUI overUI_;
};

}  // namespace game
