#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/core/PagesEnum.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
class UiImage;
class World;
}  // namespace engine

namespace assets {

// Small builders shared by the scene and page content: interface elements placed by anchor.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 size{100.0f};
  glm::vec2 position{0.0f};
};

// The banner's height along the bottom of the screen, and the lowest a bottom button stands so
// that the banner leaves it whole (reference units).
inline constexpr float kBannerHeight = 170.0f;
inline constexpr float kAboveBanner = kBannerHeight + 30.0f;

// A screen-space canvas root scaled from a 1080 x 1920 portrait reference.
engine::Canvas* makeCanvasRoot(engine::World& world, const std::string& name, int sortingOrder);
// The root of a page: a canvas named and tagged after the page.
engine::GameObject* makePageRoot(engine::World& world, game::PagesEnum page, int sortingOrder);
engine::RectTransform* makeElement(engine::World& world, const std::string& name,
                                   engine::GameObject& parent, const Place& place);
// An element that covers its parent.
engine::RectTransform* makeStretched(engine::World& world, const std::string& name,
                                     engine::GameObject& parent);
// An image showing a picture of the content pack (a plain colour when it is missing).
engine::UiImage* makeImage(engine::World& world, const std::string& name,
                           engine::GameObject& parent, const Place& place, std::string_view picture,
                           glm::vec4 color = glm::vec4(1.0f));
// A coloured button with its label, and a picture before the label when `icon` names one.
engine::Button* makeButton(engine::World& world, engine::GameObject& parent,
                           const std::string& name, const Place& place, const std::string& label,
                           glm::vec4 color, std::string_view icon = "");
engine::Text* makeText(engine::World& world, const std::string& name, engine::GameObject& parent,
                       const Place& place, std::string text, float fontSize, glm::vec4 color);

}  // namespace assets
