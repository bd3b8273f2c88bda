/*
 * Builds the first scene in code: a camera, the objects that live for the whole process, the
 * loading page and the hint objects. buildLoadingScene runs the builders in order, with the asset
 * loader created before the page. The page's LoadCanvas is handed the progress slider and the
 * notice text; whatever changes the slider's value also updates the percentage label through a
 * listener. Nothing here starts or measures the loading itself.
 */
#include "assets/scenes/LoadingScene.h"

#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "assets/pages/HintTemplates.h"
#include "assets/pages/PageParts.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/content/ABLoadAssets.h"
#include "game/content/AssestBundleManager.h"
#include "game/core/InputTimeoutChecker.h"
#include "game/core/LoadCanvas.h"
#include "game/core/UIController.h"
#include "game/kit/QxUtils.h"
#include "game/shop/Instructions.h"

namespace assets {
namespace {

constexpr glm::vec4 kBackground{1.0f, 0.90f, 0.93f, 1.0f};
constexpr glm::vec4 kBand{1.0f, 0.80f, 0.87f, 1.0f};
constexpr glm::vec4 kTitle{0.55f, 0.20f, 0.42f, 1.0f};
constexpr glm::vec4 kSubtitle{0.62f, 0.42f, 0.55f, 1.0f};
constexpr glm::vec4 kTrackEdge{0.55f, 0.20f, 0.42f, 1.0f};
constexpr glm::vec4 kTrack{1.0f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 kFill{0.98f, 0.42f, 0.62f, 1.0f};
constexpr glm::vec2 kBarSize{1000.0f, 64.0f};
constexpr float kBarEdge = 8.0f;

// The cases that line up above the bar, as the shop shows them.
constexpr std::array<const char*, 5> kShowcase = {
    "Texture/UI/Phone/sjk_2", "Texture/UI/Phone/sjk_5", "Texture/UI/Phone/sjk_1",
    "Texture/UI/Phone/sjk_7", "Texture/UI/Phone/sjk_9"};
constexpr std::array<const char*, 4> kStickers = {
    "Texture/Sticker/Sticker1", "Texture/Sticker/Sticker4", "Texture/Sticker/Sticker7",
    "Texture/Sticker/Sticker10"};

void buildCamera(engine::World& world) {
  // The tag is set along with the name, so the camera can be looked up as the main one.
  engine::GameObject* camera = world.CreateGameObject("Main Camera");
  camera->setTag("MainCamera");
  camera->AddComponent<engine::CameraComponent>()->background = kBackground;
}

void buildShowcase(engine::World& world, engine::GameObject& page) {
  makeImage(world, "Band", page, {{0.5f, 0.5f}, {4000.0f, 600.0f}, {0.0f, 110.0f}}, "", kBand);
  for (size_t i = 0; i < kShowcase.size(); ++i) {
    // Distance from the middle of the five cases, -2 to 2; the 2.0 has to change with the length
    // of kShowcase.
    const float offset = static_cast<float>(i) - 2.0f;
    // Cases shrink by 70 per place away from the middle: the sizes are 380, 450, 520, 450 and 380,
    // at x = -580, -290, 0, 290 and 580.
    const float size = 520.0f - 70.0f * std::abs(offset);
    makeImage(world, fmt::format("Case{}", i + 1), page,
              {{0.5f, 0.5f}, {size, size}, {offset * 290.0f, 110.0f}}, kShowcase[i]);
  }
  // Sized from kStickers, so the loop below has a spot for every sticker. Extra spots would not
  // compile, but a missing one would silently become the page's centre.
  const std::array<glm::vec2, kStickers.size()> spots = {
      glm::vec2{-820, 600}, {800, 640}, {-720, -500}, {760, -470}};
  for (size_t i = 0; i < kStickers.size(); ++i)
    makeImage(world, fmt::format("Sticker{}", i + 1), page, {{0.5f, 0.5f}, {170, 170}, spots[i]},
              kStickers[i]);
}

// Nests edge, track, fill area and fill, so that the bar's own colour shows as a border round the
// track. Returns the slider for the page to hand to LoadCanvas.
engine::Slider* buildBar(engine::World& world, engine::GameObject& page) {
  engine::GameObject& bar = makeImage(world, "ProgressBar", page,
                                      {{0.5f, 0.5f}, kBarSize, {0.0f, -420.0f}}, "", kTrackEdge)
                                ->gameObject();
  engine::RectTransform* track = makeStretched(world, "Track", bar);
  // On a stretched element a negative size insets it: 8 on each side turns the 1000 by 64 bar into
  // a track of 984 by 48.
  track->sizeDelta = glm::vec2(-2.0f * kBarEdge);
  track->gameObject().AddComponent<engine::UiImage>()->color = kTrack;
  engine::RectTransform* fillArea = makeStretched(world, "Fill Area", track->gameObject());
  engine::RectTransform* fill = makeStretched(world, "Fill", fillArea->gameObject());
  fill->gameObject().AddComponent<engine::UiImage>()->color = kFill;

  auto* slider = bar.AddComponent<engine::Slider>();
  // Display only: the player cannot drag the progress.
  slider->interactable = false;
  slider->fillRect = fill;
  // The text starts at 0% because the listener below runs only when the value changes.
  engine::Text* percent =
      makeText(world, "Percent", page, {{0.5f, 0.5f}, {600.0f, 80.0f}, {0.0f, -510.0f}},
               "Loading 0%", 44.0f, kSubtitle);
  engine::Ref<engine::Text> label = percent;
  // Values are fractions, rounded to the nearest percent: 0.426 shows "Loading 43%". The listener
  // is bound to the label's life and also checks its Ref, so a late change cannot write to a text
  // that has gone.
  slider->onValueChanged.addListener(
      [label](float v) {
        if (engine::Text* t = label.get())
          t->text = fmt::format("Loading {}%", static_cast<int>(std::lround(v * 100.0f)));
      },
      percent->life());
  return slider;
}

// The slider and the notice are assigned after LoadCanvas has been added, so that component cannot
// count on them while it is being added. The notice starts empty.
void buildLoadingPage(engine::World& world) {
  engine::GameObject& page = makeCanvasRoot(world, "LoadCanvas", 0)->gameObject();
  makeStretched(world, "Background", page)->gameObject().AddComponent<engine::UiImage>()->color =
      kBackground;
  makeText(world, "Title", page, {{0.5f, 0.5f}, {1400.0f, 200.0f}, {0.0f, 600.0f}}, "casecraft",
           160.0f, kTitle);
  makeText(world, "Subtitle", page, {{0.5f, 0.5f}, {1400.0f, 90.0f}, {0.0f, 470.0f}},
           "the phone-case workshop", 56.0f, kSubtitle);
  buildShowcase(world, page);
  auto* canvas = page.AddComponent<game::LoadCanvas>();
  canvas->sliderAni = buildBar(world, page);
  canvas->noticeText = makeText(
      world, "Notice", page, {{0.5f, 0.5f}, {1040.0f, 140.0f}, {0.0f, -640.0f}}, "", 40.0f, kTitle);
}

// The asset loader and its bundle manager come before the preload object, which in bundle mode is
// read through them; the page controller lives for the process too.
void buildProcessObjects(engine::World& world) {
  engine::GameObject* loader = world.CreateGameObject("AssetLoader");
  loader->AddComponent<game::ABLoadAssets>();
  loader->AddComponent<game::AssestBundleManager>();
  world.CreateGameObject("UIController")->AddComponent<game::UIController>();
}

// The hint singletons live for the process; scene 0 gives them their templates.
void buildHintObjects(engine::World& world) {
  // The templates are likewise assigned after the components are added, so they must not be needed
  // before this function ends.
  auto* instructions = world.CreateGameObject("Instructions")->AddComponent<game::Instructions>();
  instructions->instructionPrefab = kCirclePointerTemplate;
  instructions->instructionPrefab2 = kTapPointerTemplate;
  world.CreateGameObject("InputTimeoutChecker")
      ->AddComponent<game::InputTimeoutChecker>()
      ->starTemplate = kStarTemplate;
}

}  // namespace

// Expects a world without these objects: it creates them unconditionally, so a second call would
// add a second set.
void buildLoadingScene(engine::World& world) {
  buildCamera(world);
  buildProcessObjects(world);
  world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
  buildLoadingPage(world);
  buildHintObjects(world);
  world.CreateGameObject("QxUtils")->AddComponent<game::QxUtils>();
}

}  // namespace assets
