#pragma once

#include <memory>

#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/paint/FluidDrag.h"
#include "game/paint/FluidSolver.h"

namespace engine {
class ThreadPool;
}

namespace game {

// One pool for the game's simulations, kept for the process: a pass never starts a thread.
engine::ThreadPool& simulationPool();

// The watercolour basin's stirring: the finger's movement over the basin pushes the water and the
// colours follow. The simulation runs on the CPU (FluidSolver); the basin's renderer shows the
// stirred colour through "_FinalCTex", and while beginUpdateRt is set the colour flows back into
// the basin surface m_rt, so the mode's other steps see it.
class NS_Fluid : public engine::Component {
 public:
  static constexpr const char* kShownTexture = "_FinalCTex";

  engine::Image* m_rt = nullptr;             // content: the basin's colour surface
  const engine::Material* simMat = nullptr;  // content: the simulation's settings material
  int texRes = 512;
  int diffusionTimes = 8;
  float forceScale = 200;
  float radius = 0.2f;
  float advectSpeed = 1;
  float vscosity = 0.5f;
  bool beginUpdateRt = false;
  engine::Ref<engine::GameObject> waterColor;  // the visible water, shrunk when the case is dipped

  bool hasJiaoBan() const { return drag_.hasJiaoBan(); }
  void ReInitTexture();
  void ReduceWatercolor();

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  FluidFinger finger() const;
  FluidParams params() const;
  void show(engine::Image& image);

  engine::Material* targetMat_ = nullptr;
  std::unique_ptr<FluidSolver> solver_;
  FluidDrag drag_;
  engine::Image shown_;  // the colour of the last step
};

}  // namespace game
