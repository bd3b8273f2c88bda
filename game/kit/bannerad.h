#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// Shows a banner at `pos` while it is enabled. Pages open over one another, so when the newest
// one goes the banner of the page now on top comes back; with none left the banner hides.
class bannerad : public engine::Component {
 public:
  int32_t pos = 0;  // set in the content

  void onEnable() override;
  void start() override;
  void onDisable() override;

 private:
  void showIfOnTop() const;
  bool started_ = false;  // the content sets `pos` after the component is added
};

}  // namespace game
