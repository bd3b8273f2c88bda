#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Scene build indices; 0 is the loading scene and 8 the second cleaning scene, which have no name.
enum SceneNameForIndex {
  paint = 1,
  paint_BingXi = 2,
  paint_paopao = 3,
  paint_moban = 4,
  paint_shuicai = 5,
  paint_yeti = 6,
  qingxi1 = 7,
  Auction = 9,
  MainScene = 10,
};

std::optional<std::string_view> SceneNameForIndexName(int index);
// The name a scene is downloaded by in bundle mode: its name, except "paint _BingXi" for
// paint_BingXi, as the content server lays it out. Nothing for an index without a name.
std::optional<std::string> SceneBundleName(int index);

}  // namespace game
