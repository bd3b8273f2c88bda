/*
 * Registers a builder for the object that carries the catalogs and the sound and vibration
 * players. When run, the builder adds the main catalog component, fills its colour lists from a
 * JSON table in the content pack, then adds the remaining components. A table that is absent or
 * does not parse is logged and leaves the lists unfilled, but the object is still built.
 */
#include "assets/templates/Preload.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/AssetNaming.h"
#include "game/content/FashionReadInfo.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/ReadInfo.h"
#include "game/content/SoundController.h"
#include "game/content/SoundDotDie.h"
#include "game/content/TemplateIndex.h"
#include "game/content/VibrationControl.h"

namespace assets {
namespace {

constexpr const char* kColorLists = "Data/Catalog/ColorLists";

// The catalog's five colour lists, from the content pack's colour table.
void setColorLists(game::ReadInfo& info) {
  const auto text = engine::resources().text(kColorLists);
  if (!text) {
    engine::logError("readinfoobj: no colour table at {}; the colour categories stay empty",
                     kColorLists);
    return;
  }
  // With exceptions turned off, malformed text yields a discarded value, so the check below
  // handles it without a throw.
  const auto table = nlohmann::json::parse(*text, nullptr, false);
  if (table.is_discarded()) {
    engine::logError("readinfoobj: the colour table at {} is not JSON", kColorLists);
    return;
  }
  // Pairs each JSON key with the address of the list it fills, so one loop serves them all; a key
  // absent from the table adds nothing.
  const std::pair<const char*, std::vector<glm::vec4>*> lists[] = {
      {"SprayPaintColorList", &info.SprayPaintColorList},
      {"MarkColorList", &info.MarkColorList},
      {"PropyleneColorList", &info.PropyleneColorList},
      {"WaterColorList", &info.WaterColorList},
      {"SyringeColorList", &info.SyringeColorList}};
  for (const auto& [key, list] : lists)
    for (const auto& entry : table.value(key, nlohmann::json::array())) {
      const auto c = entry.value("color", std::vector<float>{});
      // Only entries with exactly four numbers are kept: [1, 0, 0, 1] is appended, while [1, 0, 0]
      // or an entry without "color" is skipped.
      if (c.size() == 4) list->emplace_back(c[0], c[1], c[2], c[3]);
    }
}

engine::GameObject* buildPreload(engine::World& world) {
  engine::GameObject* holder = world.CreateGameObject("readinfoobj");
  setColorLists(*holder->AddComponent<game::ReadInfo>());
  holder->AddComponent<game::ModelReadInfo>();
  holder->AddComponent<game::FashionReadInfo>();
  holder->AddComponent<game::SoundController>();
  holder->AddComponent<game::SoundDotDie>();
  holder->AddComponent<game::VibrationControl>();
  return holder;
}

}  // namespace

void registerPreloadTemplate(engine::World& world) {
  game::addTemplate(world, std::string(game::kPreloadPath), buildPreload);
}

}  // namespace assets
