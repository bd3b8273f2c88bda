/*
 * Turns an album picture into a PNG in the share folder: share() derives a file name, makes sure
 * the folder exists, encodes the picture and then writes it atomically. A failing step ends the
 * call with an empty result before the next one starts.
 */
#include "game/shop/PhotoShare.h"

#include <cctype>

#include "engine/image/ImageCodec.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace game {

namespace fs = std::filesystem;

// With neither the setting nor HOME, the path is relative: ./Pictures/casecraft.
fs::path PhotoShare::folder() {
  const std::string chosen = engine::settings().getString(kSetting);
  if (!chosen.empty()) return chosen;
  const std::optional<std::string> home = engine::processEnv("HOME");
  return fs::path(home.value_or(".")) / "Pictures" / "casecraft";
}

// "../My cat.jpg" becomes "My cat.jpg", then "Mycat.jpg", and ends as "Mycat.jpg.png"; ".." loses
// both dots and gives nothing.
std::optional<std::string> PhotoShare::fileName(const std::string& pictureName) {
  std::string base = fs::path(pictureName).filename().string();
  std::string name;
  // Unsigned, because std::isalnum is undefined for negative values.
  for (unsigned char c : base)
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') name += static_cast<char>(c);
  while (!name.empty() && name.front() == '.') name.erase(name.begin());  // no "..", no hidden file
  if (name.empty()) return std::nullopt;
  if (fs::path(name).extension() == ".png") return name;
  return name + ".png";
}

std::optional<fs::path> PhotoShare::share(const engine::Image& picture,
                                          const std::string& pictureName) {
  const std::optional<std::string> name = fileName(pictureName);
  if (!name) {
    engine::logError("PhotoShare: the picture name \"{}\" makes no file name", pictureName);
    return std::nullopt;
  }
  const fs::path dir = folder();
  if (!engine::ensureDir(dir)) return std::nullopt;
  const std::vector<uint8_t> png = engine::encodePng(picture);
  const fs::path file = dir / *name;
  // An empty encoding counts as a failure, so no empty file is written.
  if (png.empty() ||
      !engine::writeFileAtomic(file, {reinterpret_cast<const char*>(png.data()), png.size()})) {
    engine::logError("PhotoShare: {} could not be written", file.string());
    return std::nullopt;
  }
  engine::logInfo("PhotoShare: shared as {}", file.string());
  return file;
}

}  // namespace game
