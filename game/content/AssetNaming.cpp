/*
 * Derives bundle names from resource folders and brings requested names into the same lower-case
 * form, so that downloads and later reads agree on one key. The functions are pure and keep no
 * state.
 */
#include "game/content/AssetNaming.h"

#include <algorithm>

namespace game {

namespace {

// Changes A to Z only, whatever the locale, so bytes of multi-byte UTF-8 characters pass through
// unchanged.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view lastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), lowerAscii);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, {}, lowerAscii, lowerAscii);
}

std::string bundleResName(std::string_view folder) {
  static constexpr std::string_view kFashion = "Texture/Fashion/";
  const std::string last(lastComponent(folder));
  // The prefix test is case-sensitive and needs the final slash; folders between the prefix and
  // the last component are dropped.
  return folder.starts_with(kFashion) ? "Fashion/" + last : last;
}

std::string textureBundleName(std::string_view folder) {
  return "texture/" + toLowerAscii(bundleResName(folder));
}

std::string spriteBundleName(std::string_view folder) {
  return "uisprite/" + toLowerAscii(bundleResName(folder));
}

std::string folderBundleName(std::string_view folderOrScene) {
  return toLowerAscii(folderOrScene);
}

std::string bundleRequestName(std::string_view requested) {
  static constexpr std::string_view kDoubledT = "textture/";
  // Lower-casing comes first so that the prefix matches in any spelling: "TextTure/Spray" becomes
  // "textture/spray", then "texture/spray".
  std::string name = toLowerAscii(requested);
  if (name.starts_with(kDoubledT)) name.replace(0, kDoubledT.size(), "texture/");
  return name;
}

std::string builtInPagePath(std::string_view pageName) {
  return std::string(kPageFolder) + "/" + std::string(pageName);
}

std::string pageBundleName() {
  return toLowerAscii(kPageFolder);
}

}  // namespace game
