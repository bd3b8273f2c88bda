/*
 * Fills a scene from 1 to 8 with a simple notice on its own canvas: the mode's name, a line of
 * text and a button whose click loads the shop scene through GameController.
 */
#include "assets/pages/ModeStandIn.h"

#include <array>

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameController.h"
#include "game/core/SceneNameForIndex.h"

namespace assets {
namespace {

// By scene index 1 to 8: the craft modes, then the two cleaning scenes.
constexpr std::array<const char*, 8> kModeNames = {
    "Spray design",     "Acrylic creation", "Pop bubbles", "Pattern colouring",
    "Colourful dyeing", "Liquid colouring", "Cleaning",    "Deep cleaning"};
constexpr glm::vec4 kInk{0.45f, 0.26f, 0.38f, 1.0f};
constexpr glm::vec4 kButton{1.0f, 0.55f, 0.35f, 1.0f};

}  // namespace

void addModeStandIn(engine::World& world, int sceneIndex) {
  // Indexes 0 and 9 leave before a canvas is made. The table starts at zero, so scene 1 reads
  // entry 0, "Spray design", and scene 8 reads entry 7, "Deep cleaning".
  if (sceneIndex < 1 || sceneIndex > static_cast<int>(kModeNames.size())) return;
  // Order 5 keeps the notice under the pages, which start at 10.
  engine::GameObject& canvas = makeCanvasRoot(world, "ModeStandIn", 5)->gameObject();
  makeText(world, "ModeName", canvas, {{0.5f, 0.5f}, {1000.0f, 140.0f}, {0.0f, 300.0f}},
           kModeNames[sceneIndex - 1], 90.0f, kInk);
  makeText(world, "ComingSoon", canvas, {{0.5f, 0.5f}, {1000.0f, 100.0f}, {0.0f, 180.0f}},
           "This workshop opens soon", 56.0f, kInk);
  engine::UiImage* back = makeImage(world, "BackToShop", canvas,
                                    {{0.5f, 0.5f}, {520.0f, 150.0f}, {0.0f, -300.0f}}, "", kButton);
  makeText(world, "BackText", back->gameObject(), {{0.5f, 0.5f}, {500.0f, 130.0f}, {}},
           "Back to the shop", 60.0f, glm::vec4(1.0f));
  auto* button = back->gameObject().AddComponent<engine::Button>();
  // The listener is bound to the button's life, so it needs no removal by hand.
  button->onClick.addListener(
      [] { game::GameController::Instance()->LoadTargetScene(game::MainScene); }, button->life());
}

}  // namespace assets
