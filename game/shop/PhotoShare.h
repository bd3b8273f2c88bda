#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/image/Image.h"

namespace game {

// The desktop's share sheet: a PNG copy of an album picture written into the folder the player
// chose (setting "album.share_dir", default ~/Pictures/casecraft). The picture's name comes from
// a file anyone could have put in the album folder, so only its base name is used, and the copy
// lands inside the share folder whatever the name holds.
class PhotoShare {
 public:
  static constexpr const char* kSetting = "album.share_dir";

  static std::filesystem::path folder();
  // A file name made of the picture name's letters, digits, '.', '-' and '_' only, ".png" added;
  // nothing when no such character is left.
  static std::optional<std::string> fileName(const std::string& pictureName);
  // Writes the copy; its path, or nothing (logged) on failure.
  static std::optional<std::filesystem::path> share(const engine::Image& picture,
                                                    const std::string& pictureName);
};

}  // namespace game
