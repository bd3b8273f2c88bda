// The frame in which the album photo is taken, against the frame before it. A headless world with
// the photo controller steps 60 Hz frames; on the photo frame an 800 x 1000 picture (what the
// crop camera's read-back gives) is saved. Ours copies the pixels and hands them to the writer
// thread, which encodes the PNG and writes it atomically; the reference does the same encode and
// atomic write on the main thread, as a game without a worker would. Prints the median and p95 of
// the photo frame minus the frame before, for both. Writes finish between samples, off the clock.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/game/paint/FrameTimes.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/World.h"
#include "game/core/GameController.h"
#include "game/paint/PhotoController.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 40;
constexpr float kFrame = 1.0f / 60.0f;

engine::Image readBack() {
  engine::Image picture(800, 1000);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.set(x, y, {uint8_t(x ^ y), uint8_t(x / 4), uint8_t(200 - y / 5), 255});
  return picture;
}

void plainSave(const engine::Image& picture, const fs::path& file) {
  const std::vector<uint8_t> png = engine::encodePng(picture);
  engine::writeFileAtomic(file, {reinterpret_cast<const char*>(png.data()), png.size()});
}

// Extra milliseconds of the photo frame over the frame before, per sample. Each sample's picture
// is a fresh one, as a read-back gives it.
template <class Save>
FrameTimes extraTimes(engine::World& world, const engine::Image& picture, Save save) {
  FrameTimes extra;
  for (int i = 0; i < kSamples; ++i) {
    engine::Image shot = picture;
    FrameTimes pair;
    pair.time([&] { world.step(kFrame); });
    pair.time([&] {
      world.step(kFrame);
      save(i, std::move(shot));
    });
    game::PhotoController::Instance()->waitForWrites();
    extra.ms.push_back(std::max(pair.ms[1] - pair.ms[0], 0.0));
  }
  return extra;
}

}  // namespace

int main() {
  engine::setLogThreshold(engine::LogLevel::Warn);
  const fs::path dir =
      fs::temp_directory_path() / ("casecraft-photo-bench-" + std::to_string(getpid()));
  engine::installPaths(engine::Paths::resolve(dir.string()));
  engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  engine::World world;
  game::PhotoController* photos = game::PhotoController::Instance();
  game::GameController::Instance();
  const engine::Image picture = readBack();
  fs::create_directories(game::PhotoController::folder());

  const FrameTimes ours = extraTimes(
      world, picture, [&](int, engine::Image shot) { photos->SavePhoto(std::move(shot)); });
  const FrameTimes reference = extraTimes(world, picture, [&](int i, engine::Image shot) {
    plainSave(shot, game::PhotoController::folder() / ("plain" + std::to_string(i) + ".png"));
  });
  printComparison("photo frame minus the frame before", ours, reference);
  fs::remove_all(dir);
  return 0;
}
