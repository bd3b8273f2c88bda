#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {
class Transform;
}

namespace game {

// Placement numbers of the publisher's configuration.
struct QxAdLocation {
  static constexpr int32_t None = 0;
  static constexpr int32_t Home = 1;
  static constexpr int32_t Level = 2;
  static constexpr int32_t Skin = 3;
  static constexpr int32_t Game = 4;
  static constexpr int32_t Pause = 5;
  static constexpr int32_t Over = 6;
  static constexpr int32_t Auto = 99999;  // the periodic interstitial
};

// Per-location switches; a location the server does not list shows everything.
struct QxAdConfig {
  int32_t location = -1;
  bool show_banner_ad = true;
  bool show_intersitial_ad = true;
};

// One ad request. Offsets of -1 are unset; the screen size is the one when the record is made.
struct QxAdParame {
  QxAdParame();
  QxAdParame(int32_t location, bool isTimeRefresh);
  QxAdParame(engine::Transform* parent, float left, float top, float right, float bottom,
             float scale = 1.0f);

  int32_t location = 0;
  bool isTimeRefresh = false;
  engine::Transform* parent = nullptr;
  float left = -1.0f, top = -1.0f, right = -1.0f, bottom = -1.0f;
  float scale = 1.0f;
  int32_t winSizeWidth = 0, winSizeHeight = 0;

  // The native side's form: members in declaration order, "parent" always null.
  nlohmann::ordered_json toJson() const;
};

}  // namespace game
