#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/kit/QxAdParame.h"

namespace game {

// The privacy and more-games widgets: small buttons a page places by edge offsets. Each shows
// only when the configuration switches it on ("is_privacy", "is_more_game"); a new one replaces
// the earlier one of its kind.
struct QxWidgets {
  static constexpr const char* kPrivacyTemplate = "QxPrefabs/PrivacyWidget";
  static constexpr const char* kMoreGamesTemplate = "QxPrefabs/MoreGamesWidget";

  static engine::GameObject* showPrivacyWidget(const QxAdParame* parame);
  static void hidePrivacyWidget();
  static engine::GameObject* showMoreGamesWidget(const QxAdParame* parame);
  static void hideMoreGamesWidget();
  static void goMiniGame(std::string_view gameId);
};

// The wobble of the cross-promotion icon: `ra_speed` degrees a frame between +`maxRotate` and
// -`maxRotate`; after more than five full swings it rests, then starts again.
struct IconWobble {
  static constexpr int kSwings = 5;
  float ra_speed = 2.0f;
  float maxRotate = 3.0f;
  float angle = 0.0f;
  int dirZ = 1;
  int count = 0;  // turns at an end; two make a full swing
  bool isRotate = true;

  // One frame; true when the wobble has just ended its swings.
  bool step();
  void restart();
};

// The cross-promotion icon: shows another game's title, wobbles, and opens that game.
class RecommentIcon : public engine::Component {
 public:
  static constexpr float kRestSeconds = 5.0f;
  static constexpr float kSettleSeconds = 0.3f;
  static constexpr const char* kClickEvent = "点击了互推";

  std::string gameId;
  std::string gameTitle;
  engine::Ref<engine::GameObject> backGround;  // the wobbling picture (content)
  IconWobble wobble;

  void update() override;
  void BtnClose();
  void BtnDownLoad();

 private:
  float restLeft_ = -1.0f;
};

}  // namespace game
