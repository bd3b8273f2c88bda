#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace assets {

// The acrylic pot and pen, and the cleaning sponge.
inline constexpr const char* kPropylenePotPath = "prefabs/daoju/propylene/PropylenePot";
inline constexpr const char* kPropylenePenPath = "prefabs/daoju/propylene/PropylenePen";
inline constexpr const char* kSpongePath = "prefabs/daoju/Sponge";
inline constexpr int kDirtLayer = 17;  // the water gun's ray looks for dirt pieces here

void registerCleaningTemplates(engine::World& world);

// A model's acrylic film made a blob that spreads under the finger (kind 0 phone, 1 flat,
// 2 handle), lying just over the case's back.
void dressAcrylicFilm(engine::GameObject& film, int kind);
// The model's dirt pieces made pieces the water gun can hit.
void dressDirtPieces(engine::GameObject& clean2);

}  // namespace assets
