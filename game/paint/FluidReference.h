#pragma once

// The fluid step written the plain way: one thread, one cell at a time, a fresh pressure pair per
// step and one pass per relaxation. It fixes what FluidSolver must compute and is the baseline
// its speed is measured against. Same units and rules as FluidSolver.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/image/Image.h"
#include "game/paint/FluidSolver.h"

namespace game {

class FluidReference {
 public:
  explicit FluidReference(FluidParams params = {});

  const FluidParams& params() const { return params_; }
  void ReInitTexture(const engine::Image& basin);
  void step(const FluidForce& force);
  void writeColour(engine::Image& out) const;
  void writePreviousColour(engine::Image& out) const;

  int size() const { return n_; }
  const float* velocityX() const { return u_.data(); }
  const float* velocityY() const { return v_.data(); }
  const float* colour() const { return colour_.data(); }

  // The passes of a step, in order, for tests that look between them.
  void advectVelocity();
  void diffuse();
  void applyForce(glm::vec2 centre, glm::vec2 push);
  void computeDivergence();
  void solvePressure();
  void project();
  void advectColour();

 private:
  float velocityAt(const std::vector<float>& f, int i, int j) const;  // walls negate
  float pressureAt(int i, int j) const;                               // walls mirror
  float sample(const std::vector<float>& f, int channels, int channel, float x, float y) const;

  FluidParams params_;
  int n_;
  std::vector<float> u_, v_, uNext_, vNext_;
  std::vector<float> divergence_, p_, q_;
  std::vector<float> colour_, colourPrevious_;
};

}  // namespace game
