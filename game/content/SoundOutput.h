#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/scene/World.h"

namespace game {

// The process's audio output. Until the runner installs a device with sound, a null-backend device
// keeps the players' clocks, so headless runs behave the same. Installing a new device detaches the
// players of the old one; install before the sound singletons are created.
engine::AudioDevice& soundDevice();
void installSoundDevice(std::unique_ptr<engine::AudioDevice> device);

// Advances the device clock by the frame's unscaled time, once per frame of `world` however many
// sound components call it.
void advanceSoundClock(const engine::World& world);

// All clips of a folder through the active source: built-in resources
// at any depth in name order, or the folder's bundle in bundle mode (the built-in clips when that
// bundle never arrived).
std::vector<std::shared_ptr<const engine::AudioClip>> readAudioFolder(const std::string& folder);

}  // namespace game
