#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "game/content/PaintColor.h"
#include "game/modes/yeti/glass.h"
#include "game/paint/SyringeAni.h"
#include "game/paint/WaterColorPenAni.h"

namespace engine {
class World;
}

namespace assets {

// A liquid insert in a scene: its glass and compartments, each shown as a clear box with the
// liquid rising inside it as the compartment's "_height" falls.
class LiquidInsert : public engine::Component {
 public:
  std::unique_ptr<game::glass> insert;
  std::vector<std::unique_ptr<game::fillLiquid>> compartments;
  std::vector<engine::GameObject*> boxes;  // one per compartment, in filling order
};

// The dropper pen dips at every drop and shows the chosen watercolour: its picture, or its colour
// when the catalog has no picture for it.
class WaterColorPen : public engine::Component {
 public:
  void awake() override;
  void show(const game::PaintColor& colour);

 private:
  std::unique_ptr<game::WaterColorPenAni> ani_;
  std::shared_ptr<const engine::Image> picture_;
};

// The syringe over the compartment being filled: its barrel takes the liquid's colour.
class SyringeProp : public engine::Component {
 public:
  std::unique_ptr<game::SyringeAni> ani;
  void start() override {
    if (ani) ani->Start();
  }
};

inline constexpr const char* kWaterColorPenPath = "prefabs/daoju/shuicai/WaterColorPen";
inline constexpr const char* kStirStickPath = "prefabs/daoju/shuicai/Stir";
inline constexpr const char* kSyringePath = "prefabs/daoju/yeti/Syringe";
inline constexpr const char* kGlassFolder = "prefabs/yeti/glass";

inline constexpr int kGlassDesigns = 9;

// The dyeing modes' props: the watercolour dropper pen and stirring stick, the syringe and the
// liquid inserts.
void registerDyeingTemplates(engine::World& world);

}  // namespace assets
