/*
 * Holds the builders that the pages are put together from. Canvas roots fix the scale, makeElement
 * places a child by anchor, and the image, text and button builders add their component to such an
 * element. The world creates the objects and the functions return plain pointers to them for
 * further setup. makePageRoot also decides from a table whether a page gets a banner, so a new
 * page that needs one has to be entered there.
 */
#include "assets/pages/PageParts.h"

#include <utility>

#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/QxAdParame.h"
#include "game/kit/bannerad.h"

namespace assets {
namespace {

// The pages that show a banner, with its placement; the others show none.
constexpr std::pair<game::PagesEnum, int32_t> kBannerPages[] = {
    {game::PagesEnum::HomePageCanvas, game::QxAdLocation::Skin},
    {game::PagesEnum::ChangeCanvas, game::QxAdLocation::Skin},
    {game::PagesEnum::SetUpCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::SelectCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::PhotoCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::NewPhotoCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::RewardCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::SettlementCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::SignCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::TreasureCanvas, game::QxAdLocation::Home},
    {game::PagesEnum::OrderCanvas, game::QxAdLocation::Home},
};

}  // namespace

engine::Canvas* makeCanvasRoot(engine::World& world, const std::string& name, int sortingOrder) {
  auto* canvas = world.CreateGameObject(name)->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->scaler.mode = engine::ScaleMode::ScaleWithScreenSize;
  canvas->scaler.referenceResolution = {1080.0f, 1920.0f};
  // With 1 the height alone sets the scale: a 720 x 1280 screen is drawn at 1280 / 1920 = 0.67.
  // The canvas is therefore 1920 units high, while its width in units follows the screen's shape.
  canvas->scaler.matchWidthOrHeight = 1.0f;
  return canvas;
}

engine::GameObject* makePageRoot(engine::World& world, game::PagesEnum page, int sortingOrder) {
  const std::string name(game::PagesEnumName(page));
  engine::GameObject& root = makeCanvasRoot(world, name, sortingOrder)->gameObject();
  root.setTag(name);
  // The loop does not stop at a match, so a page listed twice would get two banner components.
  for (const auto& [shown, location] : kBannerPages)
    if (shown == page) root.AddComponent<game::bannerad>()->pos = location;
  return &root;
}

engine::RectTransform* makeElement(engine::World& world, const std::string& name,
                                   engine::GameObject& parent, const Place& place) {
  engine::GameObject* o = world.CreateGameObject(name);
  // The false keeps the local values instead of the world position, so the parent's scale is not
  // compensated for in the child.
  o->transform().SetParent(&parent.transform(), false);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->setAnchors(place.anchor);
  // Anchor and pivot are the same point, so the position is the distance between matching points
  // of parent and child. Anchor {1, 1}, size 120 and position {-90, -90} give a button from 90 to
  // 210 units inside the top right corner.
  rect->pivot = place.anchor;
  rect->sizeDelta = place.size;
  rect->anchoredPosition = place.position;
  return rect;
}

engine::RectTransform* makeStretched(engine::World& world, const std::string& name,
                                     engine::GameObject& parent) {
  engine::RectTransform* rect = makeElement(world, name, parent, {});
  // Replaces the default centre placement that makeElement has just set.
  rect->stretch();
  return rect;
}

engine::UiImage* makeImage(engine::World& world, const std::string& name,
                           engine::GameObject& parent, const Place& place, std::string_view picture,
                           glm::vec4 color) {
  auto* image =
      makeElement(world, name, parent, place)->gameObject().AddComponent<engine::UiImage>();
  image->color = color;
  // An empty name skips the lookup, and a picture that is not found leaves the image without a
  // sprite. In both cases it shows as a rectangle of the given colour; with a sprite the colour
  // tints it.
  if (!picture.empty())
    if (auto texture = engine::resources().texture(picture)) {
      image->sprite = engine::Sprite::whole(*texture);
      image->preserveAspect = true;
    }
  return image;
}

engine::Text* makeText(engine::World& world, const std::string& name, engine::GameObject& parent,
                       const Place& place, std::string text, float fontSize, glm::vec4 color) {
  auto* label = makeElement(world, name, parent, place)->gameObject().AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // Labels let touches through, so a button's text does not block its face.
  label->raycastTarget = false;
  return label;
}

engine::Button* makeButton(engine::World& world, engine::GameObject& parent,
                           const std::string& name, const Place& place, const std::string& label,
                           glm::vec4 color, std::string_view icon) {
  // Icon and text are scaled from the height. For 120 units the icon is 84 square and starts 18
  // from the left edge, the font size is 48, and the label moves 36 to the right to make room;
  // without an icon it stays centred.
  engine::UiImage* face = makeImage(world, name, parent, place, "", color);
  const float height = place.size.y;
  if (!icon.empty())
    makeImage(world, "Icon", face->gameObject(),
              {{0.0f, 0.5f}, {height * 0.7f, height * 0.7f}, {height * 0.15f, 0}}, icon)
        ->raycastTarget = false;
  makeText(world, "Label", face->gameObject(),
           {{0.5f, 0.5f}, place.size, {icon.empty() ? 0.0f : height * 0.3f, 0}}, label,
           height * 0.4f, glm::vec4(1.0f));
  return face->gameObject().AddComponent<engine::Button>();
}

}  // namespace assets
