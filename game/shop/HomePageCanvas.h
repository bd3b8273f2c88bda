#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class DefaultFont;
class FontImageBox;
class FontImageSelect;
class HomePageLineUp;
class NumberLayout;

// The shop's home page: the head customer's order with its bubble, the play button, the VIP
// offer, the dirty phone of a cleaning order, the day and the buttons to the other pages.
class HomePageCanvas : public engine::Component {
 public:
  static constexpr int32_t kVipBonus = 200;

  engine::Ref<engine::Button> playButton;  // content, like every field but `phone`
  engine::Ref<engine::Button> setUpButton, photoButton, changeButton, signButton;
  engine::Ref<FontImageBox> fontTasks;
  engine::Ref<FontImageSelect> taskModel;
  engine::Ref<DefaultFont> defaultFont;
  std::vector<engine::Ref<engine::UiImage>> taskModelImage;  // by model kind
  engine::Ref<engine::Text> dayText;
  engine::Ref<engine::GameObject> lowerObject;
  engine::Ref<engine::GameObject> VIPObject;
  engine::Ref<engine::Button> vipAcceptButton, vipSkipButton;
  engine::Ref<NumberLayout> VIPNumberLayout;
  std::vector<engine::Sprite> blackNumber;  // content: digits 0 to 9
  engine::Ref<HomePageLineUp> homePageLineUp;
  engine::Ref<engine::GameObject> handPhonePosition;
  engine::Ref<engine::GameObject> aDCanvas;
  engine::Ref<engine::GameObject> phone;

  void awake() override;
  void start() override;

  void GameStart(int32_t curRoleIndex);
  void LineUp(int32_t curRoleIndex);
  void CustomerLeaves();
  void JudgeModelType();
  void ModifyMesh(int32_t phoneIndex, int32_t curRoleIndex);
  void PlayGame();
  void Clean();
  void AcceptVip();
  void SkipVip();
  void OpenSetUp();
  void OpenPhoto();
  void OpenChange();
  void OpenSign();
  void OffADCanvas();

 private:
  void setPlay(bool shown);
  void showDay();
  void openPage(int page);
  void hideBubbles();
  void stopVoices();

  // One answer per order: a second tap on play, skip or accept is ignored.
  bool answered_ = true;
  bool videoPending_ = false;
};

// Starts the head customer's order as a level: the report, the voices stopped, and the home page
// swapped for the selection page.
void startOrderLevel();

}  // namespace game
