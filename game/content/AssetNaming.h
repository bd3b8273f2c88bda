#pragma once

#include <string>
#include <string_view>

namespace game {

// How one asset group is named in the two modes. Built-in resources are addressed by the folder
// path the caller gives; bundles by a name derived from it, always compared in lower case.
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// What the load-all operations take for a catalog folder: its last component, after "Fashion/"
// for the shop decorations, whose bundles belong to the fashion families that catalog downloads
// ("Texture/Fashion/Dryer" -> "Fashion/Dryer").
std::string bundleResName(std::string_view folder);
// "Texture/Props/Spray" -> "texture/spray".
std::string textureBundleName(std::string_view folder);
// "Texture/UI/SprayColorUI" -> "uisprite/spraycolorui".
std::string spriteBundleName(std::string_view folder);
// Templates, sound clips and scenes: the folder path (or scene name) lower-cased.
std::string folderBundleName(std::string_view folderOrScene);

inline constexpr std::string_view kPageFolder = "prefabs/UI/Page";
inline constexpr std::string_view kPreloadPath = "prefabs/Preload/readinfoobj";
inline constexpr std::string_view kPreloadBundle = "readinfoobj";

// The manifest name a download request stands for, lower-cased. Callers spell the texture groups
// "TextTure/Spray" while the texture reads use "texture/spray"; the doubled-t prefix names the same
// group, otherwise a downloaded texture group could never be read.
std::string bundleRequestName(std::string_view requested);

// Built-in path of a UI page: "prefabs/UI/Page/" + name.
std::string builtInPagePath(std::string_view pageName);
// Bundle holding every page: "prefabs/ui/page".
std::string pageBundleName();

}  // namespace game
