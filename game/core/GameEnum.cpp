/*
 * Turns craft-mode values and scene build indices into names by searching two small constant
 * tables. A value that no row holds gives an empty optional, not a substitute name. The bundle
 * name of a scene builds on the scene name, with one spelling exception.
 */
#include "game/core/GameEnum.h"

#include "game/core/SceneNameForIndex.h"

namespace game {
namespace {

template <size_t N>
std::optional<std::string_view> lookup(const std::pair<int, std::string_view> (&table)[N], int v) {
  for (const auto& [value, name] : table)
    if (value == v) return name;
  return std::nullopt;
}

constexpr std::pair<int, std::string_view> kGameEnumNames[] = {
    {SprayColorDesign, "SprayColorDesign"},
    {Acryliccreation, "Acryliccreation"},
    {PopBubbles, "PopBubbles"},
    {PatternColoring, "PatternColoring"},
    {ColorfulDyeing, "ColorfulDyeing"},
    {liquidColoring, "liquidColoring"},
    {Clean1, "Clean1"},
    {Clean2, "Clean2"},
};

constexpr std::pair<int, std::string_view> kSceneNames[] = {
    {paint, "paint"},
    {paint_BingXi, "paint_BingXi"},
    {paint_paopao, "paint_paopao"},
    {paint_moban, "paint_moban"},
    {paint_shuicai, "paint_shuicai"},
    {paint_yeti, "paint_yeti"},
    {qingxi1, "qingxi1"},
    {Auction, "Auction"},
    {MainScene, "MainScene"},
};

}  // namespace

std::optional<std::string_view> GameEnumName(int value) {
  return lookup(kGameEnumNames, value);
}

std::optional<std::string_view> SceneNameForIndexName(int index) {
  return lookup(kSceneNames, index);
}

std::optional<std::string> SceneBundleName(int index) {
  // The bundle is spelled with a space before the underscore, unlike the enumeration name, so this
  // index must be answered before the table lookup. Any other known index, such as that of
  // qingxi1, uses its scene name unchanged.
  if (index == paint_BingXi) return "paint _BingXi";
  const auto name = SceneNameForIndexName(index);
  return name ? std::optional<std::string>(*name) : std::nullopt;
}

}  // namespace game
