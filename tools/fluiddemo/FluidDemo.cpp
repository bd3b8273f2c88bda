// Drops stripes of colour into a basin, stirs them along a scripted path and writes frames:
//   fluiddemo OUTPUT_FOLDER [FRAMES] [THREADS]
// Frames go to OUTPUT_FOLDER/frame_NNN.png every 10 steps, and the last step to final.png.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"
#include "engine/platform/ThreadPool.h"
#include "game/paint/FluidDrag.h"
#include "game/paint/FluidSolver.h"

namespace {

constexpr int kSize = 512;

// Bands of colour across the basin, as a row of drops leaves them.
engine::Image stripes() {
  const engine::Color32 colours[] = {{225, 50, 60, 255},  {250, 190, 40, 255},
                                     {60, 170, 90, 255},  {40, 110, 210, 255},
                                     {150, 60, 180, 255}, {245, 245, 240, 255}};
  engine::Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) img.set(x, y, colours[(y * 12 / kSize) % 6]);
  }
  return img;
}

// The stick: a few strokes across the bands, then a spiral round the middle, lifting between.
game::FluidFinger stick(int step) {
  const int stroke = step / 60, t = step % 60;
  if (t >= 50) return {};  // lifted
  const float s = static_cast<float>(t) / 49.0f;
  glm::vec2 at;
  if (stroke < 4) {
    const float x = 0.2f + 0.2f * static_cast<float>(stroke);
    at = {x, stroke % 2 ? 0.9f - 0.8f * s : 0.1f + 0.8f * s};
  } else {
    const float a = 6.0f * s + static_cast<float>(stroke);
    at = glm::vec2(0.5f) + (0.1f + 0.3f * s) * glm::vec2(std::cos(a), std::sin(a));
  }
  return {t == 0, true, at};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [FRAMES] [THREADS]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 400;
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    engine::logError("fluiddemo: cannot make the folder {}: {}", out.string(), ec.message());
    return 1;
  }

  engine::ThreadPool pool(threads);
  game::FluidSolver solver(game::FluidParams{}, &pool);
  game::FluidDrag drag;
  engine::Image basin = stripes();
  solver.ReInitTexture(basin);
  engine::Image shown(kSize, kSize);
  for (int step = 0; step < frames; ++step) {
    solver.step(drag.update(stick(step), true));
    solver.writePreviousColour(basin);  // the basin takes the stirred colour back
    if (step % 10 == 0 || step == frames - 1) {
      solver.writeColour(shown);
      char name[32];
      std::snprintf(name, sizeof name, "frame_%03d.png", step / 10);
      const std::string path = (out / (step == frames - 1 ? "final.png" : name)).string();
      if (!engine::savePng(shown, path)) return 1;
    }
  }
  engine::logInfo("fluiddemo: {} steps with {} kernels, frames in {}", frames, solver.kernelName(),
                  out.string());
  return 0;
}
