#pragma once

namespace game {

class paopaoCaseItem;

// What the bubble mode asks of its scene beyond the spray can and the dryer: the bubbles of the
// staged case, the pressing panel with its confirm, the hint and the case material.
class BubbleTools {
 public:
  virtual ~BubbleTools() = default;
  // The bubble controller of the case on the stage, or none.
  virtual paopaoCaseItem* bubbles() = 0;
  virtual void showPressPanel(bool show) = 0;
  virtual void showPressConfirm(bool show) = 0;
  // The tap hint at the screen centre, for a player who has never finished this mode.
  virtual void showClickHint() = 0;
  virtual void setCaseMetallic(float value) = 0;
};

}  // namespace game
