/*
 * Checks the fluid step as a whole: a finger force stirs the velocity, the velocity is made nearly
 * free of divergence, and it then carries the colour along. The fast solver is held against two
 * slower versions, the reference that shares its constants and a step written out here with its
 * own. Tests that apply to both FluidSolver and FluidReference are typed and run once for each.
 * Most use a small basin with the force scaled up to match, and check that the water did move
 * before they compare, so that two still basins cannot pass as agreement.
 */
#include "game/paint/FluidSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/platform/Log.h"
#include "game/paint/FluidDrag.h"
#include "game/paint/FluidImage.h"
#include "game/paint/FluidReference.h"

using engine::Color32;
using engine::Image;
using game::FluidDrag;
using game::FluidFinger;
using game::FluidForce;
using game::FluidParams;
using game::FluidReference;
using game::FluidSimd;
using game::FluidSolver;

namespace {

// Vertical stripes of colour, as the drops leave them before stirring.
Image stripes(int n) {
  const Color32 palette[] = {{230, 40, 40, 255},
                             {40, 200, 60, 255},
                             {30, 60, 220, 255},
                             {250, 220, 30, 255},
                             {255, 255, 255, 0}};
  Image img(n, n);
  for (int y = 0; y < n; ++y) {
    // Integer division makes ten stripes across and moves the colours on by one in each third of
    // the height. For n = 40, x = 7, y = 20 the index is 1 + 1 = 2.
    for (int x = 0; x < n; ++x) img.set(x, y, palette[(x * 10 / n + y * 3 / n) % 5]);
  }
  return img;
}

// A finger going round a circle, one point a frame.
FluidForce stir(int frame) {
  // Each frame advances 0.15 radians on a circle of radius 0.25, a move of about 0.037 basin
  // widths; a full turn takes about 42 frames.
  auto at = [](int f) {
    const float a = 0.15f * static_cast<float>(f);
    return glm::vec2(0.5f + 0.25f * std::cos(a), 0.5f + 0.25f * std::sin(a));
  };
  return {at(frame - 1), at(frame), true};
}

// A small basin pushed as hard, in cells, as the full-size one.
FluidParams small(int n) {
  FluidParams p;
  // A push in cells grows with the resolution, so the scale makes up for it: n = 32 gets 16 times
  // the force, and 32 * 16 = 512.
  p.forceScale *= 512.0f / static_cast<float>(n);
  p.texRes = n;
  return p;
}

// Exact comparison is meant: water at rest has to hold zeros, not small leftovers.
bool allZero(const float* f, int n) {
  for (int i = 0; i < n * n; ++i) {
    if (f[i] != 0.0f) return false;
  }
  return true;
}

bool samePixels(const Image& a, const Image& b) {
  // The sizes are compared first, so the byte comparison runs over two buffers of equal length.
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.data(), b.data(), a.byteSize()) == 0;
}

float maxAbsDiff(const float* a, const float* b, size_t count) {
  float m = 0;
  for (size_t i = 0; i < count; ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

// Sum of |div| by central differences with the walls' negated ghosts, as the solver sees it.
double divergenceSum(const float* u, const float* v, int n) {
  // Past a wall the nearest cell is read with its sign turned, so f(-1, j) is -f(0, j) and the
  // average at the wall is zero.
  auto at = [&](const float* f, int i, int j) {
    const int ci = std::clamp(i, 0, n - 1), cj = std::clamp(j, 0, n - 1);
    return (ci == i && cj == j ? 1.0f : -1.0f) * f[cj * n + ci];
  };
  double sum = 0;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      sum +=
          std::abs(0.5f * (at(u, i + 1, j) - at(u, i - 1, j) + at(v, i, j + 1) - at(v, i, j - 1)));
    }
  }
  return sum;
}

// Has no general body: just the two specialisations below exist, so another type added to Sims
// needs its own.
template <class Sim>
std::unique_ptr<Sim> make(int n);
template <>
std::unique_ptr<FluidSolver> make(int n) {
  return std::make_unique<FluidSolver>(small(n));
}
template <>
std::unique_ptr<FluidReference> make(int n) {
  return std::make_unique<FluidReference>(small(n));
}

template <class Sim>
class FluidBothWays : public testing::Test {};
using Sims = testing::Types<FluidSolver, FluidReference>;
TYPED_TEST_SUITE(FluidBothWays, Sims);

}  // namespace

TYPED_TEST(FluidBothWays, NoInputKeepsVelocityZeroAndColourUnchanged) {
  const int n = 40;
  auto sim = make<TypeParam>(n);
  const Image basin = stripes(n);
  sim->ReInitTexture(basin);
  for (int f = 0; f < 5; ++f) sim->step(FluidForce{});
  EXPECT_TRUE(allZero(sim->velocityX(), n));
  EXPECT_TRUE(allZero(sim->velocityY(), n));
  Image shown(n, n), back(n, n);
  sim->writeColour(shown);
  sim->writePreviousColour(back);
  // Byte equality after five steps demands that still water copies the colour exactly and that the
  // conversion from image to floats and back loses nothing.
  EXPECT_TRUE(samePixels(shown, basin));
  EXPECT_TRUE(samePixels(back, basin));
}

TYPED_TEST(FluidBothWays, ReInitTextureShowsTheBasinWithTheWaterAtRest) {
  const int n = 32;
  auto sim = make<TypeParam>(n);
  const Image basin = stripes(n);
  sim->ReInitTexture(Image(n, n, {9, 9, 9, 255}));
  for (int f = 1; f <= 10; ++f) sim->step(stir(f));
  // Without moving water beforehand, the zero velocities checked after the second ReInitTexture
  // would prove nothing.
  ASSERT_FALSE(allZero(sim->velocityX(), n));
  sim->ReInitTexture(basin);
  EXPECT_TRUE(allZero(sim->velocityX(), n));
  EXPECT_TRUE(allZero(sim->velocityY(), n));
  Image shown(n, n);
  sim->writeColour(shown);
  EXPECT_TRUE(samePixels(shown, basin));
}

TYPED_TEST(FluidBothWays, CopyBackIsTheColourBeforeTheStepsAdvection) {
  const int n = 32;
  auto sim = make<TypeParam>(n);
  sim->ReInitTexture(stripes(n));
  for (int f = 1; f <= 6; ++f) sim->step(stir(f));
  Image before(n, n), back(n, n), after(n, n);
  // Colour after step 6 is what step 7 starts from, so the previous colour written after step 7
  // must equal it.
  sim->writeColour(before);
  sim->step(stir(7));
  sim->writePreviousColour(back);
  sim->writeColour(after);
  EXPECT_TRUE(samePixels(back, before));
  EXPECT_FALSE(samePixels(after, before)) << "the stir moved no colour";
}

TEST(FluidSolver, PressFrameAndMissesLeaveTheWaterAtRest) {
  const int n = 32;
  FluidSolver sim(small(n));
  sim.ReInitTexture(stripes(n));
  FluidDrag drag;
  const FluidFinger frames[] = {{true, true, glm::vec2(0.5f, 0.5f)},
                                {false, true, std::nullopt},
                                {false, true, glm::vec2(0.2f, 0.2f)}};
  // The third frame hits again after a miss, so it begins a new drag and has no earlier point to
  // push from. The press in the first frame counts as stirring, which hasJiaoBan reports although
  // nothing moved.
  for (const FluidFinger& f : frames) sim.step(drag.update(f, true));
  EXPECT_TRUE(allZero(sim.velocityX(), n));
  EXPECT_TRUE(allZero(sim.velocityY(), n));
  EXPECT_TRUE(drag.hasJiaoBan());
}

TEST(FluidSolver, ADragPushesTheWaterAlongIt) {
  const int n = 64;
  FluidSolver sim(small(n));
  sim.step({{0.4f, 0.5f}, {0.5f, 0.5f}, true});
  // Cell (32, 32), where the finger ends at (0.5, 0.5) and the push is centred.
  const int c = (n / 2) * n + n / 2;
  EXPECT_GT(sim.velocityX()[c], 1.0f);
  EXPECT_NEAR(sim.velocityY()[c], 0.0f, 0.05f * sim.velocityX()[c]);
}

TEST(FluidSolver, NonFiniteInputIsLoggedAndIgnored) {
  const int n = 16;
  FluidParams p = small(n);
  p.advectSpeed = std::numeric_limits<float>::infinity();
  // Opened before the solver is built, because the bad advectSpeed is reported during
  // construction.
  engine::LogCapture log;
  FluidSolver sim(p);
  // The infinite value has been replaced by 1, and the solver's own params show it.
  EXPECT_EQ(sim.params().advectSpeed, 1.0f);
  sim.step({{0.5f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}, true});
  EXPECT_TRUE(allZero(sim.velocityX(), n));
  sim.step({{0.5f, 0.5f}, {1e30f, -1e30f}, true});  // far off the basin: nothing to push
  EXPECT_TRUE(log.contains("advectSpeed is not a finite"));
  EXPECT_TRUE(log.contains("finger position is not a finite"));
}

TEST(FluidSolver, NegativeViscosityIsRefusedAndTheStirStaysFinite) {
  const int n = 32;
  // At -0.25 the divisor 1 + 4 * viscosity is exactly 0, and at -1 it is -3, so neighbours would
  // enter with the wrong weights. All of them fall back to the default value.
  for (float vscosity : {-0.25f, -1.0f, -1e30f}) {
    // The parameters are checked ahead of the kernels, so both kernel choices have to show the
    // same behaviour.
    for (FluidSimd simd : {FluidSimd::Best, FluidSimd::Portable}) {
      FluidParams p = small(n);
      p.vscosity = vscosity;
      engine::LogCapture log;
      FluidSolver sim(p, nullptr, simd);
      EXPECT_EQ(sim.params().vscosity, FluidParams{}.vscosity) << vscosity;
      EXPECT_TRUE(log.contains("vscosity")) << vscosity;
      sim.ReInitTexture(stripes(n));
      for (int i = 0; i < 5; ++i) sim.step({{0.3f, 0.5f}, {0.6f, 0.5f}, true});
      for (int i = 0; i < n * n; ++i) ASSERT_TRUE(std::isfinite(sim.velocityX()[i])) << vscosity;
    }
  }
  engine::LogCapture log;
  FluidParams still = small(n);
  still.vscosity = 0;  // no diffusion at all is a choice, not a fault
  EXPECT_EQ(FluidSolver(still).params().vscosity, 0.0f);
  // Zero passes without a message: the divisor is then 1 and each cell keeps its value.
  EXPECT_TRUE(log.lines().empty());
}

// 55 relaxations from zero only converge over a few cells, so this uses a small grid where they
// reach across the splat; on the full 512 grid they take out little of a wide splat's divergence.
TEST(FluidSolver, ProjectionLeavesLessThanHalfTheDivergenceTheForceMade) {
  FluidParams p = small(24);
  const FluidForce push{{0.45f, 0.5f}, {0.5f, 0.52f}, true};
  // Receives the push and nothing else, which gives the divergence before any projection as the
  // measure for the full steps.
  FluidReference forcedOnly(p);
  forcedOnly.applyForce(push.current, game::fluidPush(push, p.forceScale));
  const double before = divergenceSum(forcedOnly.velocityX(), forcedOnly.velocityY(), p.texRes);

  FluidReference reference(p);
  reference.step(push);
  FluidSolver solver(p);
  solver.step(push);
  // Half of a tiny number would say little, so the push has to make a noticeable divergence first.
  ASSERT_GT(before, 1.0);
  EXPECT_LT(divergenceSum(reference.velocityX(), reference.velocityY(), p.texRes), 0.5 * before);
  EXPECT_LT(divergenceSum(solver.velocityX(), solver.velocityY(), p.texRes), 0.5 * before);
}

TEST(FluidSolver, AgreesWithTheReferenceOverAHundredStirredSteps) {
  struct Case {
    FluidSimd simd;
    int threads, n;
  };
  // A side of 37 is not a multiple of 8, so rows end in a remainder and do not split evenly over 3
  // threads.
  for (const Case& c : {Case{FluidSimd::Portable, 1, 48}, Case{FluidSimd::Best, 2, 64},
                        Case{FluidSimd::Best, 3, 37}}) {
    engine::ThreadPool pool(c.threads);
    FluidSolver solver(small(c.n), &pool, c.simd);
    SCOPED_TRACE(testing::Message()
                 << solver.kernelName() << " threads " << c.threads << " n " << c.n);
    FluidReference reference(small(c.n));
    const Image basin = stripes(c.n);
    solver.ReInitTexture(basin);
    reference.ReInitTexture(basin);
    float speed = 0;
    for (int f = 1; f <= 100; ++f) {
      // Frames 1 to 59 stir and the remaining 41 get no force, so differences have time to build
      // up in both phases.
      const FluidForce force = f < 60 ? stir(f) : FluidForce{};  // stir, then let it settle
      solver.step(force);
      reference.step(force);
    }
    const size_t cells = static_cast<size_t>(c.n) * c.n;
    // The largest sideways speed sets the velocity tolerance, a thousandth of it, so the check
    // means the same for slow and fast water. Colour has a fixed range and a fixed tolerance.
    for (size_t i = 0; i < cells; ++i) speed = std::max(speed, std::abs(reference.velocityX()[i]));
    ASSERT_GT(speed, 0.02f) << "the stir left the water still";
    EXPECT_LT(maxAbsDiff(solver.velocityX(), reference.velocityX(), cells), 1e-3f * speed);
    EXPECT_LT(maxAbsDiff(solver.velocityY(), reference.velocityY(), cells), 1e-3f * speed);
    EXPECT_LT(maxAbsDiff(solver.colour(), reference.colour(), 4 * cells), 1e-3f);
  }
}

namespace {

// The step written out again here with its own constants (8 diffusion and 55 pressure
// relaxations, a frame of 1/60 s), apart from the solver and its reference, which share theirs.
struct IndependentStep {
  int n;
  FluidParams p;
  std::vector<float> u, v, colour;

  explicit IndependentStep(const FluidParams& params)
      : n(params.texRes), p(params), u(n * n), v(n * n), colour(4 * n * n) {}

  // Beyond a wall: velocity negated (sign -1), pressure mirrored (sign 1).
  float at(const std::vector<float>& f, int i, int j, float sign) const {
    const int ci = std::clamp(i, 0, n - 1), cj = std::clamp(j, 0, n - 1);
    return (ci == i && cj == j ? 1.0f : sign) * f[cj * n + ci];
  }
  float sum4(const std::vector<float>& f, int i, int j, float sign) const {
    return at(f, i - 1, j, sign) + at(f, i + 1, j, sign) + at(f, i, j - 1, sign) +
           at(f, i, j + 1, sign);
  }
  // Follows the velocity backwards from each cell and blends the four cells around the place it
  // came from. It reads the members u and v, so they must still hold the velocity meant to do the
  // carrying.
  std::vector<float> advected(const std::vector<float>& f, int channels) const {
    std::vector<float> out(f.size());
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // Traces that leave the basin stop at the edge cell's centre instead of reading outside
        // the grid.
        const float x = std::clamp(i - p.advectSpeed * u[j * n + i], 0.0f, n - 1.0f);
        const float y = std::clamp(j - p.advectSpeed * v[j * n + i], 0.0f, n - 1.0f);
        // Capped at n - 2 so that i0 + 1 stays inside. For n = 12 and x = 11, i0 is 10 and fx is
        // 1, which takes cell 11 in full.
        const int i0 = std::min(static_cast<int>(x), n - 2),
                  j0 = std::min(static_cast<int>(y), n - 2);
        const float fx = x - i0, fy = y - j0;
        for (int c = 0; c < channels; ++c) {
          auto t = [&](int a, int b) { return f[(b * n + a) * channels + c]; };
          const float low = t(i0, j0) * (1 - fx) + t(i0 + 1, j0) * fx;
          const float high = t(i0, j0 + 1) * (1 - fx) + t(i0 + 1, j0 + 1) * fx;
          out[(j * n + i) * channels + c] = low * (1 - fy) + high * fy;
        }
      }
    }
    return out;
  }
  void step(const FluidForce& force) {
    // Both components are carried by the old velocity before either is replaced; assigning u first
    // would move v with a mixture of old and new.
    std::vector<float> nu = advected(u, 1), nv = advected(v, 1);
    u = nu, v = nv;
    for (int t = 0; t < 8; ++t) {
      for (std::vector<float>* f : {&u, &v}) {
        // Results go to a separate grid, so each pass reads only values of the pass before;
        // writing in place would make them depend on the cell order.
        std::vector<float> next(f->size());
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i)
            next[j * n + i] =
                ((*f)[j * n + i] + p.vscosity * sum4(*f, i, j, -1)) / (1 + 4 * p.vscosity);
        *f = next;
      }
    }
    // The factor n / 3600 is n cells times the frame time squared. With the scale from small() the
    // n cancels, leaving the default force times 512 / 3600.
    const glm::vec2 kick = (force.current - force.previous) * p.forceScale * (n / 3600.0f);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const float dx = (i + 0.5f) / n - force.current.x, dy = (j + 0.5f) / n - force.current.y;
        // Fades smoothly from 1 at the finger to 0 at the radius: at half the radius it is 0.75 *
        // 0.75 = 0.5625. The clamp keeps the square from rising again farther out.
        const float q = std::max(0.0f, 1 - (dx * dx + dy * dy) / (p.radius * p.radius));
        u[j * n + i] += kick.x * q * q;
        v[j * n + i] += kick.y * q * q;
      }
    }
    // Pressure starts from zero in each step; nothing is carried over from the last one.
    std::vector<float> div(n * n), pressure(n * n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        div[j * n + i] = 0.5f * (at(u, i + 1, j, -1) - at(u, i - 1, j, -1) + at(v, i, j + 1, -1) -
                                 at(v, i, j - 1, -1));
    for (int t = 0; t < 55; ++t) {
      std::vector<float> next(n * n);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
          next[j * n + i] = (sum4(pressure, i, j, 1) - div[j * n + i]) / 4;
      pressure = next;
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // Only pressure is read besides the cell itself, so u and v can be updated in place.
        u[j * n + i] -= 0.5f * (at(pressure, i + 1, j, 1) - at(pressure, i - 1, j, 1));
        v[j * n + i] -= 0.5f * (at(pressure, i, j + 1, 1) - at(pressure, i, j - 1, 1));
      }
    }
    // Comes last so that colour moves with the projected velocity; carrying it earlier would use
    // water that still bunches up.
    colour = advected(colour, 4);
  }
};

}  // namespace

TEST(FluidSolver, StepMatchesAnIndependentlyWrittenStep) {
  const int n = 12;
  FluidSolver solver(small(n));
  IndependentStep plain(small(n));
  solver.ReInitTexture(stripes(n));
  // Gives the plain step the same starting colour, in the same layout of four floats a cell, as
  // the solver got from the image.
  game::fluid::imageToRgba(stripes(n), n, plain.colour.data(), nullptr);
  float speed = 0;
  for (int f = 1; f <= 4; ++f) {
    solver.step(stir(f));
    plain.step(stir(f));
  }
  for (float x : plain.u) speed = std::max(speed, std::abs(x));
  ASSERT_GT(speed, 0.01f);
  const size_t cells = static_cast<size_t>(n) * n;
  // Tighter than the hundred-step comparison, since four steps leave little time for rounding
  // differences to grow.
  EXPECT_LT(maxAbsDiff(solver.velocityX(), plain.u.data(), cells), 1e-4f * speed);
  EXPECT_LT(maxAbsDiff(solver.velocityY(), plain.v.data(), cells), 1e-4f * speed);
  EXPECT_LT(maxAbsDiff(solver.colour(), plain.colour.data(), 4 * cells), 1e-4f);
}

TEST(FluidSolver, ReduceWatercolorFlattensXAndZOverOneSecond) {
  const auto shrink = FluidSolver::ReduceWatercolor({2.0f, 0.7f, 3.0f});
  // Height keeps its 0.7 while the other two axes shrink to 0.01, whatever they were: 2 and 3 end
  // up equal.
  EXPECT_EQ(shrink.targetScale, glm::vec3(0.01f, 0.7f, 0.01f));
  EXPECT_EQ(shrink.seconds, 1.0f);
}
