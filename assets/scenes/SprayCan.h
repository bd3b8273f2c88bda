#pragma once

#include <memory>

#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "game/modes/SprayDesignTools.h"
#include "game/paint/SprayPaint.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace assets {

// The spray can that follows the finger over the case, under the craft camera where the tools
// work, made into `penqi`; its painter is the caller's.
engine::GameObject* makeCanObject(engine::World& world, std::unique_ptr<game::Penqi>& penqi);

// The spray step's painter and its can: the relief layer and the spray painter drawing into the
// shared paint targets from the colour catalogue, and the can that carries the painter's trigger
// volume over the case. The painters live as long as this object; the can comes and goes. A new
// one starts on a dry case: the drying layer outlives the scenes.
class SprayCan {
 public:
  SprayCan();
  ~SprayCan();
  SprayCan(const SprayCan&) = delete;
  SprayCan& operator=(const SprayCan&) = delete;

  game::SprayPaint& painter() { return *spray_; }
  const game::SprayPaint& painter() const { return *spray_; }
  // The case's look: the blank case under the paint surface, drying layer and relief.
  engine::Material caseMaterial() const;

  // Makes the can under the craft camera where it is now (its depth is taken then) and enables
  // the painter; a second call keeps the can that is there.
  void make(engine::World& world);
  engine::GameObject* can() const { return can_.get(); }
  void destroy();
  void setMode(game::SprayDesignTools::SprayMode mode);

 private:
  engine::Image relief_;
  engine::Random random_;
  std::unique_ptr<game::NormalTest> normal_;
  std::unique_ptr<game::SprayPaint> spray_;
  std::unique_ptr<game::Penqi> penqi_;
  engine::Ref<engine::GameObject> can_;
};

}  // namespace assets
