/*
 * Checks the parameters, owns the grid buffers and drives a fluid step through a table of row
 * kernels chosen at construction. A step advects and diffuses the velocity, adds the finger's
 * push, measures the divergence, then solves the pressure while projecting the velocity and moving
 * the colour row by row. Passes use raw pointers into the stores and exchange them instead of
 * copying, so the pointer, not the store, tells a buffer's role. Two flags cover water that has
 * not moved yet: one lets step return early, the other selects the buffer for the previous colour.
 */
#include "game/paint/FluidSolver.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/platform/Log.h"
#include "game/paint/FluidImage.h"

namespace game {

namespace {

// Returns a usable copy of the parameters: out-of-range sizes are clamped, negative pass counts
// become 0, and unusable floats fall back to their defaults. The finite check runs before the sign
// check, so an infinite vscosity is already replaced by then.
FluidParams checked(FluidParams p) {
  const int res = std::clamp(p.texRes, 4, 4096);
  if (res != p.texRes)
    engine::logWarn("fluid: texRes {} is out of 4..4096, using {}", p.texRes, res);
  p.texRes = res;
  p.diffusionTimes = std::max(0, p.diffusionTimes);
  const FluidParams defaults;
  for (auto [value, fallback, name] : {std::tuple{&p.forceScale, defaults.forceScale, "forceScale"},
                                       {&p.radius, defaults.radius, "radius"},
                                       {&p.advectSpeed, defaults.advectSpeed, "advectSpeed"},
                                       {&p.vscosity, defaults.vscosity, "vscosity"}}) {
    if (!std::isfinite(*value)) {
      engine::logWarn("fluid: {} is not a finite number, using {}", name, fallback);
      *value = fallback;
    }
  }
  // The relaxation divides by 1 + 4 * vscosity: a negative weight makes the field blow up.
  if (p.vscosity < 0) {
    engine::logWarn("fluid: vscosity {} is negative, using {}", p.vscosity, defaults.vscosity);
    p.vscosity = defaults.vscosity;
  }
  return p;
}

// Indices into store_. kGhost must stay last: allocate gives every store before it one float per
// cell, while the ghost store holds one row per pool part.
enum Store { kU, kV, kUSpare, kVSpare, kP, kPSpare, kQuarterDiv, kGhost };

}  // namespace

// Tests the product, not just the inputs, so a scale that overflows the push is caught too. The
// current position is tested separately because it also becomes the centre of the force.
glm::vec2 fluidPush(const FluidForce& force, float forceScale) {
  if (!force.pressed) return glm::vec2(0.0f);
  const glm::vec2 push = (force.current - force.previous) * forceScale;
  if (!std::isfinite(push.x) || !std::isfinite(push.y) || !std::isfinite(force.current.x) ||
      !std::isfinite(force.current.y)) {
    engine::logWarn("fluid: finger position is not a finite number, no force this step");
    return glm::vec2(0.0f);
  }
  return push;
}

FluidSolver::FluidSolver(FluidParams params, engine::ThreadPool* pool, FluidSimd simd)
    : params_(checked(params)),
      pool_(pool),
      kernels_(simd == FluidSimd::Best ? &fluid::bestKernels() : &fluid::portableKernels()) {
  allocate();
}

// Compares sizes after checking: asking for 5000 on a 4096 grid keeps the water. A real change of
// size reallocates and clears everything.
void FluidSolver::setParams(const FluidParams& params) {
  const int old = params_.texRes;
  params_ = checked(params);
  if (params_.texRes != old) allocate();
}

// Assigning the vectors may move their storage, so every raw pointer is set again afterwards. This
// also undoes any earlier exchange of current and spare buffers.
void FluidSolver::allocate() {
  n_ = params_.texRes;
  const size_t cells = static_cast<size_t>(n_) * n_;
  for (int s = 0; s < kGhost; ++s) store_[s].assign(cells, 0.0f);
  store_[kGhost].assign(static_cast<size_t>(n_) * parts(), 0.0f);
  for (auto& c : colourStore_) c.assign(4 * cells, 0.0f);
  u_ = store_[kU].data();
  v_ = store_[kV].data();
  uSpare_ = store_[kUSpare].data();
  vSpare_ = store_[kVSpare].data();
  p_ = store_[kP].data();
  pSpare_ = store_[kPSpare].data();
  quarterDiv_ = store_[kQuarterDiv].data();
  colour_ = colourStore_[0].data();
  colourPrevious_ = colourStore_[1].data();
  relaxer_.reserve(n_, parts());
  atRest_ = true;
  previousIsCurrent_ = true;
}

void FluidSolver::ReInitTexture(const engine::Image& basin) {
  if (basin.empty()) engine::logWarn("fluid: the basin picture is empty, starting from no colour");
  std::fill(u_, u_ + static_cast<size_t>(n_) * n_, 0.0f);
  std::fill(v_, v_ + static_cast<size_t>(n_) * n_, 0.0f);
  fluid::imageToRgba(basin, n_, colour_, pool_);
  atRest_ = true;
  previousIsCurrent_ = true;
}

void FluidSolver::step(const FluidForce& force) {
  const glm::vec2 push = fluidPush(force, params_.forceScale);
  const bool pushing = push != glm::vec2(0.0f);
  // Water at rest with nothing pushing stays exactly as it is: every pass would copy it.
  if (atRest_ && !pushing) {
    previousIsCurrent_ = true;
    return;
  }
  if (static_cast<size_t>(n_) * parts() > store_[kGhost].size()) {
    store_[kGhost].assign(static_cast<size_t>(n_) * parts(), 0.0f);  // the pool grew
  }
  advectAndDiffuse();
  if (pushing) applyForce(force.current, push);
  divergence();
  solvePressureProjectAndAdvectColour();
  // Only allocate and ReInitTexture set atRest_ again, so after the first push each step runs in
  // full, even with no finger down, and the water keeps flowing.
  atRest_ = false;
  previousIsCurrent_ = false;
}

void FluidSolver::advectAndDiffuse() {
  const float a = params_.vscosity;
  // The diffusion takes the self-advected rows as they are made.
  const fluid::RelaxSource advected = [&](int j, float* const* rows) {
    kernels_->advectVelocityRow(u_, v_, n_, j, params_.advectSpeed, rows[0], rows[1]);
  };
  // The weights for the cell and for each neighbour add up to one: a = 0.5 gives 1/3 and 1/6, and
  // 1/3 + 4/6 = 1. The job keeps only the address of `advected`, which must therefore outlive the
  // run.
  fluid::RelaxJob job{
      kernels_->diffuseRows, 1.0f / (1.0f + 4.0f * a), a / (1.0f + 4.0f * a), true, nullptr, n_};
  job.source = &advected;
  fluid::RelaxField fields[2] = {{u_, uSpare_}, {v_, vSpare_}};
  relaxer_.run(job, fields, 2, params_.diffusionTimes, pool_);
  // The run may leave the result in either buffer of a pair, so the roles are copied back; without
  // this the next pass could read stale velocity.
  u_ = fields[0].current, uSpare_ = fields[0].spare;
  v_ = fields[1].current, vSpare_ = fields[1].spare;
}

void FluidSolver::applyForce(glm::vec2 centre, glm::vec2 push) {
  const glm::vec2 kick = fluidKick(push, n_);
  const float n = static_cast<float>(n_);
  const float r = params_.radius;
  if (!(r > 0.0f)) return;
  // Only cells whose centre lies within `radius` are touched.
  auto span = [&](float c) {
    const float top = static_cast<float>(n_);  // clamped before the cast: far-off fingers stay safe
    // Converts an edge of the circle to a cell index, rounded outwards. With c = 0.5, r = 0.125
    // and n = 64 the span is 23 to 40; the end cells lie just outside and get weight 0.
    const float lo = std::clamp(std::floor((c - r) * n - 0.5f), -1.0f, top);
    const float hi = std::clamp(std::ceil((c + r) * n - 0.5f), -1.0f, top);
    return std::pair{std::max(0, static_cast<int>(lo)), std::min(n_ - 1, static_cast<int>(hi))};
  };
  const auto [i0, i1] = span(centre.x);
  const auto [j0, j1] = span(centre.y);
  // A circle wholly off the grid ends here: to the left the span is 0 to -1, to the right n_ to n_
  // - 1.
  if (i0 > i1 || j0 > j1) return;
  const float invR2 = 1.0f / (r * r);
  // begin and end count from j0. Each part writes only its own rows of u_ and v_, so the parts
  // need no locking.
  fluid::forRows(pool_, j1 - j0 + 1, [&](int begin, int end, int) {
    for (int j = j0 + begin; j < j0 + end; ++j) {
      const float dy = (static_cast<float>(j) + 0.5f) / n - centre.y;
      float* u = u_ + static_cast<size_t>(j) * n_;
      float* v = v_ + static_cast<size_t>(j) * n_;
      for (int i = i0; i <= i1; ++i) {
        const float dx = (static_cast<float>(i) + 0.5f) / n - centre.x;
        const float q = 1.0f - (dx * dx + dy * dy) * invR2;
        const float w = q > 0.0f ? q * q : 0.0f;
        u[i] += kick.x * w;
        v[i] += kick.y * w;
      }
    }
  });
}

void FluidSolver::divergence() {
  fluid::forRows(pool_, n_, [&](int begin, int end, int part) {
    // Each part has its own ghost row, so parts handling the bottom and top walls at the same time
    // do not overwrite each other.
    float* ghost = store_[kGhost].data() + static_cast<size_t>(part) * n_;
    for (int j = begin; j < end; ++j) {
      const size_t row = static_cast<size_t>(j) * n_;
      const float* v = v_ + row;
      const float* below = v - n_;
      const float* above = v + n_;
      // The row beyond a wall is the negated edge row. The grid has at least 4 rows, so no row
      // touches both walls and a single ghost buffer is enough.
      if (j == 0 || j == n_ - 1) {
        for (int i = 0; i < n_; ++i) ghost[i] = -v[i];
        (j == 0 ? below : above) = ghost;
      }
      kernels_->divergenceRow(u_ + row, below, above, quarterDiv_ + row, n_);
    }
  });
}

void FluidSolver::solvePressureProjectAndAdvectColour() {
  // Each row of the pressure goes straight to the projection of its velocity row, and the colour
  // of a cell is traced back along that cell's own velocity only, so each row's colour can follow
  // its projection at once.
  const fluid::RelaxSink project = [&](int j, const float* below, const float* p,
                                       const float* above) {
    const size_t row = static_cast<size_t>(j) * n_;
    kernels_->projectRow(below, p, above, u_ + row, v_ + row, n_);
    // Must follow projectRow, since the trace uses the corrected velocity of row j. It reads
    // colour_ at any row but writes only row j of colourPrevious_, so colour_ stays intact until
    // the swap.
    kernels_->advectColourRow(u_, v_, colour_, n_, j, params_.advectSpeed,
                              colourPrevious_ + 4 * row);
  };
  // The pressure rows compute 0.25 * sum - rhs and ignore the first weight, hence the 0.
  // quarterDiv_ is already divided by four: neighbours summing to 2 and a divergence of 1 give 0.5
  // - 0.25 = 0.25.
  fluid::RelaxJob job{kernels_->pressureRows, 0.0f, 0.25f, false, quarterDiv_, n_, true};
  job.sink = &project;
  fluid::RelaxField field{p_, pSpare_};
  relaxer_.run(job, &field, 1, kFluidPressureIterations, pool_);
  // Done after all rows are finished: the new colour becomes current and the old one stays
  // readable as the previous colour.
  std::swap(colour_, colourPrevious_);
}

void FluidSolver::writeColour(engine::Image& out) const {
  fluid::rgbaToImage(colour_, n_, out, pool_);
}

void FluidSolver::writePreviousColour(engine::Image& out) const {
  // While the water is at rest colourPrevious_ may hold outdated content, because ReInitTexture
  // fills only colour_; the flag redirects the read.
  fluid::rgbaToImage(previousIsCurrent_ ? colour_ : colourPrevious_, n_, out, pool_);
}

// Only waterScale.y is carried over; x and z are always replaced by 0.01, whatever is passed in.
FluidWaterShrink FluidSolver::ReduceWatercolor(glm::vec3 waterScale) {
  return {glm::vec3(0.01f, waterScale.y, 0.01f), 1.0f};
}

}  // namespace game
