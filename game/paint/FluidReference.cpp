/*
 * Runs a fluid step on a square grid as seven whole-grid passes: velocity is carried along itself,
 * diffused, pushed, corrected by a pressure solve, and then used to carry the colour. A pass that
 * reads neighbours of the field it updates writes to a second buffer and swaps it in, so no cell
 * sees a half-updated field. Neighbour reads go through velocityAt and pressureAt, which hold the
 * wall rules, and back-traced reads go through sample. The pressure passes depend on their order:
 * project needs the p_ that solvePressure derives from divergence_.
 */
#include "game/paint/FluidReference.h"

#include <algorithm>
#include <cmath>

#include "game/paint/FluidImage.h"

namespace game {

FluidReference::FluidReference(FluidParams params)
    : params_(params), n_(std::clamp(params.texRes, 4, 4096)) {
  // Written back so that params() reports the grid size really in use, not the one asked for.
  params_.texRes = n_;
  const size_t cells = static_cast<size_t>(n_) * n_;
  for (auto* f : {&u_, &v_, &uNext_, &vNext_, &divergence_, &p_, &q_}) f->assign(cells, 0.0f);
  colour_.assign(4 * cells, 0.0f);
  colourPrevious_ = colour_;
}

// Only velocity and colour need resetting: solvePressure clears p_ itself and computeDivergence
// overwrites its field. The previous colour is set to the same picture, so both can be read before
// the first step.
void FluidReference::ReInitTexture(const engine::Image& basin) {
  std::fill(u_.begin(), u_.end(), 0.0f);
  std::fill(v_.begin(), v_.end(), 0.0f);
  fluid::imageToRgba(basin, n_, colour_.data(), nullptr);
  colourPrevious_ = colour_;
}

void FluidReference::step(const FluidForce& force) {
  advectVelocity();
  diffuse();
  // The force goes in before the divergence is measured, so the pressure solve also corrects the
  // flow that the push creates.
  applyForce(force.current, fluidPush(force, params_.forceScale));
  computeDivergence();
  solvePressure();
  project();
  advectColour();
}

// An index outside the grid is clamped to the edge cell and its value negated, for both
// components. An edge value of 3 meets a ghost of -3, which averages to zero at the wall.
float FluidReference::velocityAt(const std::vector<float>& f, int i, int j) const {
  const int ci = std::clamp(i, 0, n_ - 1), cj = std::clamp(j, 0, n_ - 1);
  const float value = f[static_cast<size_t>(cj) * n_ + ci];
  return (ci == i && cj == j) ? value : -value;
}

// Clamping repeats the edge value outside the grid, so there is no pressure difference across a
// wall.
float FluidReference::pressureAt(int i, int j) const {
  return p_[static_cast<size_t>(std::clamp(j, 0, n_ - 1)) * n_ + std::clamp(i, 0, n_ - 1)];
}

float FluidReference::sample(const std::vector<float>& f, int channels, int channel, float x,
                             float y) const {
  const float top = static_cast<float>(n_ - 1);
  x = std::clamp(x, 0.0f, top);
  y = std::clamp(y, 0.0f, top);
  const int i0 = std::min(static_cast<int>(x), n_ - 2), j0 = std::min(static_cast<int>(y), n_ - 2);
  const float fx = x - static_cast<float>(i0), fy = y - static_cast<float>(j0);
  auto at = [&](int i, int j) { return f[(static_cast<size_t>(j) * n_ + i) * channels + channel]; };
  const float bottom = at(i0, j0) * (1.0f - fx) + at(i0 + 1, j0) * fx;
  const float upper = at(i0, j0 + 1) * (1.0f - fx) + at(i0 + 1, j0 + 1) * fx;
  return bottom * (1.0f - fy) + upper * fy;
}

void FluidReference::advectVelocity() {
  const float s = params_.advectSpeed;
  for (int j = 0; j < n_; ++j) {
    for (int i = 0; i < n_; ++i) {
      const size_t c = static_cast<size_t>(j) * n_ + i;
      const float x = static_cast<float>(i) - s * u_[c], y = static_cast<float>(j) - s * v_[c];
      uNext_[c] = sample(u_, 1, 0, x, y);
      vNext_[c] = sample(v_, 1, 0, x, y);
    }
  }
  // Swapped only after the whole grid is done, because sample reads the old u_ and v_ at arbitrary
  // cells.
  u_.swap(uNext_);
  v_.swap(vNext_);
}

// Each pass is a Jacobi relaxation: new values come only from the previous pass. With a = 1, a
// cell becomes (itself + its four neighbours) / 5. Zero passes leave the velocity as it was.
void FluidReference::diffuse() {
  const float a = params_.vscosity;
  for (int t = 0; t < params_.diffusionTimes; ++t) {
    for (auto [f, next] : {std::pair{&u_, &uNext_}, std::pair{&v_, &vNext_}}) {
      for (int j = 0; j < n_; ++j) {
        for (int i = 0; i < n_; ++i) {
          const float sum = velocityAt(*f, i - 1, j) + velocityAt(*f, i + 1, j) +
                            velocityAt(*f, i, j - 1) + velocityAt(*f, i, j + 1);
          (*next)[static_cast<size_t>(j) * n_ + i] =
              ((*f)[static_cast<size_t>(j) * n_ + i] + a * sum) / (1.0f + 4.0f * a);
        }
      }
      f->swap(*next);
    }
  }
}

void FluidReference::applyForce(glm::vec2 centre, glm::vec2 push) {
  const float r = params_.radius;
  // Written as !(r > 0) so that a NaN radius is rejected along with zero and negative ones, before
  // the division by r * r.
  if (push == glm::vec2(0.0f) || !(r > 0.0f)) return;
  const glm::vec2 kick = fluidKick(push, n_);
  const float n = static_cast<float>(n_);
  for (int j = 0; j < n_; ++j) {
    for (int i = 0; i < n_; ++i) {
      const float dx = (static_cast<float>(i) + 0.5f) / n - centre.x;
      const float dy = (static_cast<float>(j) + 0.5f) / n - centre.y;
      // The weight is q squared and falls smoothly to zero at the radius: halfway out q = 0.75 and
      // the cell gets 0.5625 of the kick.
      const float q = 1.0f - (dx * dx + dy * dy) / (r * r);
      if (q <= 0.0f) continue;
      u_[static_cast<size_t>(j) * n_ + i] += kick.x * q * q;
      v_[static_cast<size_t>(j) * n_ + i] += kick.y * q * q;
    }
  }
}

void FluidReference::computeDivergence() {
  for (int j = 0; j < n_; ++j) {
    for (int i = 0; i < n_; ++i) {
      divergence_[static_cast<size_t>(j) * n_ + i] =
          0.5f * (velocityAt(u_, i + 1, j) - velocityAt(u_, i - 1, j) + velocityAt(v_, i, j + 1) -
                  velocityAt(v_, i, j - 1));
    }
  }
}

// Starts from zero pressure in each step, so the result depends on the current divergence alone.
// The iteration count is fixed, with no convergence test.
void FluidReference::solvePressure() {
  std::fill(p_.begin(), p_.end(), 0.0f);
  for (int t = 0; t < kFluidPressureIterations; ++t) {
    for (int j = 0; j < n_; ++j) {
      for (int i = 0; i < n_; ++i) {
        const float sum = pressureAt(i - 1, j) + pressureAt(i + 1, j) + pressureAt(i, j - 1) +
                          pressureAt(i, j + 1);
        q_[static_cast<size_t>(j) * n_ + i] =
            (sum - divergence_[static_cast<size_t>(j) * n_ + i]) * 0.25f;
      }
    }
    p_.swap(q_);
  }
}

// Updating in place is fine because the gradients read only p_, which does not change here.
void FluidReference::project() {
  for (int j = 0; j < n_; ++j) {
    for (int i = 0; i < n_; ++i) {
      u_[static_cast<size_t>(j) * n_ + i] -= 0.5f * (pressureAt(i + 1, j) - pressureAt(i - 1, j));
      v_[static_cast<size_t>(j) * n_ + i] -= 0.5f * (pressureAt(i, j + 1) - pressureAt(i, j - 1));
    }
  }
}

void FluidReference::advectColour() {
  const float s = params_.advectSpeed;
  // Swapping first turns the present colour into the source, and it then remains as the previous
  // colour after the pass.
  colourPrevious_.swap(colour_);
  for (int j = 0; j < n_; ++j) {
    for (int i = 0; i < n_; ++i) {
      const size_t c = static_cast<size_t>(j) * n_ + i;
      const float x = static_cast<float>(i) - s * u_[c], y = static_cast<float>(j) - s * v_[c];
      for (int ch = 0; ch < 4; ++ch) colour_[4 * c + ch] = sample(colourPrevious_, 4, ch, x, y);
    }
  }
}

void FluidReference::writeColour(engine::Image& out) const {
  fluid::rgbaToImage(colour_.data(), n_, out, nullptr);
}

void FluidReference::writePreviousColour(engine::Image& out) const {
  fluid::rgbaToImage(colourPrevious_.data(), n_, out, nullptr);
}

}  // namespace game
