#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class CleanGameManager;
class ModeManagerBase;
class ModeScene;
}  // namespace game

namespace assets {

// The wipe step of a craft scene: its panel with the step's button, the sponge and the wipe
// mask, inactive until a cleaning order. The scene's startCleaning calls its GameStart and
// beginWipe its BeginWipe. The button ends the wipe and then runs the manager's OK_Clean1, which
// goes on only for clean-then-craft orders. Every scene a cleaning order can load has one.
game::CleanGameManager* addCleaningStep(engine::World& world, engine::GameObject& canvas,
                                        game::ModeScene& scene, game::ModeManagerBase& manager);

// Scene 7 "qingxi1" (a cleaning order wiped and presented) and scene 8 "qingxi2" (dirt pieces
// sprayed off with the water gun), in place of their placeholders.
void registerQingxiScenes(engine::World& world);

}  // namespace assets
