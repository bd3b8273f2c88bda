/*
 * Builds ad request records and writes them as JSON. Both constructors with arguments delegate to
 * the default one, so they carry the screen size and the header's defaults for fields they leave
 * alone.
 */
#include "game/kit/QxAdParame.h"

#include "engine/scene/Screen.h"

namespace game {

QxAdParame::QxAdParame()
    : winSizeWidth(engine::Screen::width), winSizeHeight(engine::Screen::height) {}

QxAdParame::QxAdParame(int32_t location, bool isTimeRefresh) : QxAdParame() {
  this->location = location;
  this->isTimeRefresh = isTimeRefresh;
}

QxAdParame::QxAdParame(engine::Transform* parent, float left, float top, float right, float bottom,
                       float scale)
    : QxAdParame() {
  this->parent = parent;
  this->left = left;
  this->top = top;
  this->right = right;
  this->bottom = bottom;
  this->scale = scale;
}

nlohmann::ordered_json QxAdParame::toJson() const {
  // A braced list whose entries are all pairs starting with a string becomes a JSON object, not an
  // array.
  return {{"location", location},
          {"isTimeRefresh", isTimeRefresh},
          {"parent", nullptr},
          {"left", left},
          {"top", top},
          {"right", right},
          {"bottom", bottom},
          {"scale", scale},
          {"winSizeWidth", winSizeWidth},
          {"winSizeHeight", winSizeHeight}};
}

}  // namespace game
