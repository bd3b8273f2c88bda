#pragma once

// The watercolour basin's stirring simulation on the CPU: a stable-fluids grid solver that the
// basin component drives once a frame. Scene-independent: it takes the finger as texture
// coordinates and reads and writes colour as pictures.
//
// Units and rules (FluidKernels.h has the grid conventions):
// - positions are texture coordinates (u right, v up, 0..1 across the basin); `radius` too;
// - the finger's push (current - previous) * forceScale is an acceleration in texture units per
//   second squared acting for one frame of kFluidFrameSeconds: at the centre of the splat the
//   water gains push * frame texture units per second (a drag of a tenth of the basin in one frame
//   pushes 20 and adds a third of the basin per second);
// - velocity is kept as grid cells moved per frame (texture units per second * frame * texRes);
// - advectSpeed scales the step: advection traces back advectSpeed * velocity cells;
// - vscosity is the weight of the neighbours in one viscous relaxation,
//   v' = (v + vscosity * sum of the 4 neighbours) / (1 + 4 * vscosity), run diffusionTimes times;
// - the force is a smooth splat (1 - d^2 / radius^2)^2 that is zero at and beyond `radius`;
// - pressure starts from zero every step and takes kFluidPressureIterations Jacobi relaxations;
// - walls on the basin edge: no flow through or along them, no pressure push through them.
// Fields are 32-bit floats: on the CPU half precision would save memory but cost time.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/image/Image.h"
#include "engine/platform/ThreadPool.h"
#include "game/paint/FluidKernels.h"

namespace game {

struct FluidParams {
  int texRes = 512;  // cells across; 4..4096
  int diffusionTimes = 8;
  float forceScale = 200;
  float radius = 0.2f;
  float advectSpeed = 1;
  float vscosity = 0.5f;
};

inline constexpr int kFluidPressureIterations = 55;
inline constexpr float kFluidFrameSeconds = 1.0f / 60.0f;

// The velocity change, in cells per step, at the centre of a splat of the given push.
inline glm::vec2 fluidKick(glm::vec2 push, int texRes) {
  return push * (static_cast<float>(texRes) * kFluidFrameSeconds * kFluidFrameSeconds);
}

// The finger's part of one step: where it was and is, in texture coordinates, and whether it is
// pushing at all this step.
struct FluidForce {
  glm::vec2 previous{0.0f};
  glm::vec2 current{0.0f};
  bool pressed = false;
};

// The push of a step, (current - previous) * forceScale, or zero when not pressed or not finite.
glm::vec2 fluidPush(const FluidForce& force, float forceScale);

// What ReduceWatercolor does to the water object: its x and z scale go to 0.01 over one second;
// the vertical scale stays as it is.
struct FluidWaterShrink {
  glm::vec3 targetScale;
  float seconds;
};

enum class FluidSimd { Best, Portable };

class FluidSolver {
 public:
  // Without a pool the solver runs on the calling thread; the pool may be shared and resized.
  explicit FluidSolver(FluidParams params = {}, engine::ThreadPool* pool = nullptr,
                       FluidSimd simd = FluidSimd::Best);

  const FluidParams& params() const { return params_; }
  // A new texRes restarts from empty fields; the other settings apply from the next step.
  void setParams(const FluidParams& params);
  const char* kernelName() const { return kernels_->name; }

  // Colour from the basin picture, velocity at rest.
  void ReInitTexture(const engine::Image& basin);
  // Self-advection, diffusion, force, divergence, pressure, projection, colour advection.
  void step(const FluidForce& force);

  // The colour after the last step (what the basin shows).
  void writeColour(engine::Image& out) const;
  // The colour before the last step's advection (what is copied back into the basin).
  void writePreviousColour(engine::Image& out) const;

  static FluidWaterShrink ReduceWatercolor(glm::vec3 waterScale);

  int size() const { return n_; }
  const float* velocityX() const { return u_; }
  const float* velocityY() const { return v_; }
  const float* colour() const { return colour_; }  // RGBA, 4 floats a cell

 private:
  void allocate();
  int parts() const { return pool_ ? pool_->size() : 1; }
  void advectAndDiffuse();
  void applyForce(glm::vec2 centre, glm::vec2 push);
  void divergence();
  void solvePressureProjectAndAdvectColour();

  FluidParams params_;
  engine::ThreadPool* pool_;
  const fluid::Kernels* kernels_;
  fluid::Relaxer relaxer_;

  int n_ = 0;
  fluid::FloatGrid store_[8];  // u, v, their spares, pressure pair, divergence / 4, ghost rows
  fluid::FloatGrid colourStore_[2];
  float *u_ = nullptr, *v_ = nullptr, *uSpare_ = nullptr, *vSpare_ = nullptr;
  float *p_ = nullptr, *pSpare_ = nullptr, *quarterDiv_ = nullptr;
  float *colour_ = nullptr, *colourPrevious_ = nullptr;
  bool atRest_ = true;             // velocity is exactly zero everywhere
  bool previousIsCurrent_ = true;  // the last step left the colour as it was
};

}  // namespace game
