// A headless frame of scene 1 "paint" while the player sprays: the real game content from the
// loading scene on, the first order of a new game, which comes straight to the spray step. The
// mouse sweeps the can over the case, one stroke a second. Ours is the frame with the step bar,
// the colour panel with its list and the lit case present; the reference is the same frame with
// the step bar and the panels hidden (the case, the can and the painters unchanged), measured in
// the same run in alternating blocks. Prints the median and p95 of both and their ratios.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "assets/Content.h"
#include "bench/game/paint/FrameTimes.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/core/StateEnum.h"
#include "game/paint/SprayPaint.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;
constexpr int kSetUpFrames = 400;  // the intro is over and the spray step has come up
constexpr int kBlocks = 10, kBlockFrames = 120, kStrokeFrames = 60;
constexpr const char* kOverlays[] = {"stateCtr", "panel_selectColor"};

void feed(engine::World& world, engine::RawInputEvent::Type type, glm::vec2 at) {
  engine::RawInputEvent e;
  e.type = type;
  e.position = at;
  world.input().feed(e);
}

// Frame `f` of the sweep: across the case's upper half and back, pressed except for the last
// frame of each stroke.
void sweep(engine::World& world, int f) {
  const int k = f % kStrokeFrames;
  const float t = static_cast<float>(k) / (kStrokeFrames - 1);
  const glm::vec2 at{160.0f + 220.0f * (0.5f - 0.5f * std::cos(t * 6.2832f)), 700.0f - 300.0f * t};
  using T = engine::RawInputEvent::Type;
  feed(world, k == 0 ? T::MouseDown : (k == kStrokeFrames - 1 ? T::MouseUp : T::MouseMove), at);
}

}  // namespace

int main() {
  engine::setLogThreshold(engine::LogLevel::Error);
  const auto data = std::filesystem::temp_directory_path() /
                    ("casecraft-bench-paint-" + std::to_string(getpid()));
  engine::installPaths(engine::Paths::resolve(data.string()));
  engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  if (!engine::resources().open(CASECRAFT_CONTENT_DIR)) {
    std::fprintf(stderr, "no content pack in %s\n", CASECRAFT_CONTENT_DIR);
    return 1;
  }
  engine::Screen::width = kWidth;
  engine::Screen::height = kHeight;
  engine::World world;
  assets::registerContent(world);
  world.LoadScene(0);
  for (int i = 0; i < kSetUpFrames; ++i) world.step(kFrame);
  if (game::GameController::Instance()->CurState != game::StateSpray || !world.Find(kOverlays[1])) {
    std::fprintf(stderr, "scene 1 did not reach the spray step\n");
    return 1;
  }

  std::vector<engine::Ref<engine::GameObject>> overlays;
  for (const char* name : kOverlays) overlays.emplace_back(world.Find(name));
  FrameTimes ours, reference;
  int f = 0;
  for (int block = 0; block < 2 * kBlocks; ++block) {
    const bool shown = block % 2 == 0;
    for (const auto& o : overlays)
      if (o) o->SetActive(shown);
    FrameTimes& times = shown ? ours : reference;
    for (int i = 0; i < kBlockFrames; ++i, ++f) {
      sweep(world, f);
      times.time([&] { world.step(kFrame); });
    }
  }
  printComparison("scene 1 spray frame, step bar and panels shown (ours) vs hidden (reference)",
                  ours, reference);
  const game::SprayPaint* spray = game::SprayPaint::Instance();
  std::printf("strokes sprayed: %d\n", spray ? spray->GetStepsCount() : 0);
  std::filesystem::remove_all(data);
  return 0;
}
