#include "game/content/SoundOutput.h"

#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssetNaming.h"

namespace game {

namespace {

std::unique_ptr<engine::AudioDevice>& device() {
  static std::unique_ptr<engine::AudioDevice> d;
  return d;
}

}  // namespace

engine::AudioDevice& soundDevice() {
  if (!device())
    device() = std::make_unique<engine::AudioDevice>(engine::AudioDeviceOptions{false});
  return *device();
}

// Destroys the device held before, so a reference obtained from soundDevice() must not be kept
// across this call.
void installSoundDevice(std::unique_ptr<engine::AudioDevice> d) {
  device() = std::move(d);
}

void advanceSoundClock(const engine::World& world) {
  static const engine::World* lastWorld = nullptr;
  static int64_t lastFrame = -1;
  const int64_t frame = world.time().frameCount;
  // Two callers in one 0.02 s frame must advance the clock by 0.02, not 0.04, so a repeat of the
  // same world and frame ends here.
  if (lastWorld == &world && lastFrame == frame) return;
  lastWorld = &world;
  lastFrame = frame;
  soundDevice().update(world.time().unscaledDeltaTime);
}

std::vector<std::shared_ptr<const engine::AudioClip>> readAudioFolder(const std::string& folder) {
  ABLoadAssets* loader = ABLoadAssets::Instance();
  // Bundle mode alone is not enough; until this folder's bundle has arrived, the built-in files
  // below are used.
  if (loader && loader->IsABLoad && loader->bundleArrived(folderBundleName(folder), folder))
    return loader->LoadAllResForNameAudioClip(folderBundleName(folder));
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  auto& pack = engine::resources();
  for (const engine::ResourceEntry* e : pack.list(folder, engine::ResourceKind::Audio)) {
    // load() logs why a file cannot be read.
    if (auto clip = engine::AudioClip::load(pack.fileOf(*e))) clips.push_back(std::move(clip));
  }
  if (clips.empty()) engine::logWarn("sound: no clips under {}", folder);
  return clips;
}

}  // namespace game
