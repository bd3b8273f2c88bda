#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/image/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// What the game state asks of subsystems that start after it (analytics, catalogs, the photo
// controller, the asset loader). Each owner fills its hooks when it starts; an empty hook means its
// owner is not there, and the caller behaves as the comment says.
struct GameLinks {
  // Level report: status word of LevelStatus, level number, game name. Empty: not reported.
  std::function<void(std::string_view status, int level, std::string_view gameName)> reportLevel;
  // Reshuffles the colour catalog's item order. Empty: nothing.
  std::function<void()> disrupt;
  // Asks the photo controller to load the saved album. Empty: nothing.
  std::function<void()> photoInit;
  // Returns once every photo taken so far is on disk (or its write failed). Empty: nothing.
  std::function<void()> photoWritesDone;
  // The album pictures the photo controller found, with their names; a picture's texture is set
  // only once something decoded it. Empty: none.
  std::function<std::vector<std::pair<std::string, engine::Sprite>>()> photoTextures;
  // First and last catalog key of a model kind (0 phone, 2 handle); nothing when the catalog is
  // empty or not loaded.
  std::function<std::optional<std::pair<int, int>>(int kind)> modelKeyRange;
  // Bundle mode of the asset loader. Empty: built-in mode.
  std::function<bool()> isABLoad;
  // Makes a bundle available, then calls done (also on failure).
  std::function<void(const std::string& bundle, std::function<void()> done)> loadWait;
  // Opens a scene held in a bundle; false when its bundle is not there.
  std::function<bool(const std::string& scene)> loadBundleScene;
  // Calls back once the bundle manifest and the first bundles are in (at once in built-in mode).
  std::function<void(std::function<void()> done)> whenBundlesReady;
  // Content downloads are still running. Empty: none.
  std::function<bool()> contentBusy;
  // What to tell the player when content could not be downloaded; nothing when all arrived.
  std::function<std::optional<std::string>()> contentNotice;
  // Asks the ad manager for an interstitial at a location. Empty: no ads.
  std::function<void(int location)> showInterstitial;
  // The recommendation controller of the craft scene shows a step's recommendation.
  std::function<void(int state, bool isClear)> showRecommend;
  // All templates under a folder, instantiated, in load order. Empty: none.
  std::function<std::vector<engine::GameObject*>(const std::string& folder)> loadObjectsFromFolder;
};

GameLinks& gameLinks();

}  // namespace game
