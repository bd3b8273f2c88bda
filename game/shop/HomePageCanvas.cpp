/*
 * Presents the head customer's order and turns the player's answer into a level. HomePageLineUp
 * broadcasts GameStart; LineUp then has the GameController read the order, or keeps the current
 * one when IsGameLobby is set, and sets up the bubble, the VIP offer and the dirty phone. Play,
 * clean, accept and skip all check answered_, which GameStart clears and the first answer sets, so
 * one order gets one answer. CustomerLeaves blocks those answers again until the next GameStart.
 */
#include "game/shop/HomePageCanvas.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ModelReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/PagesEnum.h"
#include "game/core/UIController.h"
#include "game/shop/CustomerVoice.h"
#include "game/shop/DefaultFont.h"
#include "game/shop/FontImageBox.h"
#include "game/shop/FontImageSelect.h"
#include "game/shop/GoldCoinOverlay.h"
#include "game/shop/HomePageLineUp.h"
#include "game/shop/NumberLayout.h"
#include "game/shop/PieceCopy.h"
#include "game/shop/RewardController.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr int32_t kHoldingRole = 2;  // holds the dirty phone in its own hand
constexpr std::array<int32_t, 5> kCleaningScenes = {1, 2, 4, 5, 6};
constexpr float kPictureHeight = 79.0f;

GameController& state() {
  return *GameController::Instance();
}

// A reference into the GameController, so a write through it changes the shared order.
Level_Info& order() {
  return state().CurDayLevelInfos.CurLevelInfos;
}

void setActive(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Replaces whatever the button did by `action`.
void bind(engine::Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener(std::move(action), button->life());
}

}  // namespace

void HomePageCanvas::awake() {
  // At creation: the queue, which may start first, announces the same order from its start.
  EventCenter::AddListener(EventType::GameStart, life(),
                           CallBack<int32_t>::bind<&HomePageCanvas::GameStart>(this));
  EventCenter::AddListener(EventType::CustomerLeaves, life(),
                           CallBack<>::bind<&HomePageCanvas::CustomerLeaves>(this));
}

void HomePageCanvas::start() {
  GoldCoinOverlay::Open(world());  // the balance shows over the shop
  bind(setUpButton.get(), [this] { OpenSetUp(); });
  bind(photoButton.get(), [this] { OpenPhoto(); });
  bind(changeButton.get(), [this] { OpenChange(); });
  bind(signButton.get(), [this] { OpenSign(); });
  bind(vipAcceptButton.get(), [this] { AcceptVip(); });
  bind(vipSkipButton.get(), [this] { SkipVip(); });
  // No order to start until the head customer has told it.
  if (answered_) setPlay(false);
  showDay();
}

void HomePageCanvas::setPlay(bool shown) {
  setActive(playButton.get(), shown);
}

void HomePageCanvas::showDay() {
  if (dayText) dayText->text = fmt::format("Day-{}", state().ReportedLevelIndex);
}

void HomePageCanvas::GameStart(int32_t curRoleIndex) {
  answered_ = false;
  videoPending_ = false;
  // Defaults that LineUp may override: a VIP order hides the button again, and a cleaning order
  // binds it to Clean.
  setPlay(true);
  bind(playButton.get(), [this] { PlayGame(); });
  LineUp(curRoleIndex);
}

void HomePageCanvas::LineUp(int32_t curRoleIndex) {
  GameController& game = state();
  // Read before the flag is cleared, because the dirty phone below also depends on it.
  const bool sameOrder = game.IsGameLobby;
  if (sameOrder) {
    game.IsGameLobby = false;
    order().IsAuction = 0;
  } else {
    game.ReadDayInfo(curRoleIndex);
  }
  // HomePageLineUp::WaitAndRemove needs this copy of the last piece, but is done with it before
  // the queue moves up and a new order is announced.
  if (engine::GameObject* piece = game.GameModel.get()) world().Destroy(piece);
  game.GameModel = nullptr;
  const Level_Info& o = order();
  if (o.IsAuction == 1 && UIController::HasInstance())
    UIController::Instance()->EjectPages(PagesEnum::OrderCanvas);
  // The bonus belongs to this order alone; a later customer never inherits it.
  game.VIPGoldCoinCount = 0;
  setActive(VIPObject, false);
  if (o.IsVIP == 1) {
    setActive(lowerObject, false);
    // Play stays hidden during the offer: accepting starts the level through PlayGame, and
    // skipping sends the customer away.
    setPlay(false);
    setActive(VIPObject, true);
    game.VIPGoldCoinCount = kVipBonus;
    if (VIPNumberLayout) VIPNumberLayout->DayCountStart(std::to_string(kVipBonus), blackNumber);
  } else {
    setActive(lowerObject, true);
  }
  // A cleaning order, or one with a negative model number, speaks through fontTasks, with
  // defaultFont standing in when FontImageBoxShow returns false; other orders show the model's
  // picture.
  if (o.CleanIndex != 0 || o.HaveModelIndex < 0) {
    setActive(fontTasks.get(), true);
    const bool said = fontTasks && fontTasks->FontImageBoxShow();
    setActive(defaultFont.get(), !said);
  } else {
    setActive(taskModel.get(), true);
    if (taskModel) taskModel->FontImageSelectShow();
    JudgeModelType();
  }
  if (o.CleanIndex != 0) {
    // Back at the same order the same dirty phone shows again.
    if (!sameOrder) {
      const int32_t a = engine::random().range(0, 10);
      game.Clean1ModelIndex = engine::random().range(0, 2);
      // Takes the new draw for the phone when Clean1ModelIndex is 1; otherwise the earlier
      // CleanPhoneIndex stays.
      if (game.Clean1ModelIndex == 1) game.CleanPhoneIndex = a;
    }
    // A same-order start announces -1, so the real head comes from the queue, whose curIndex is
    // set before that broadcast.
    const int32_t head = homePageLineUp ? homePageLineUp->curIndex : curRoleIndex;
    ModifyMesh(game.CleanPhoneIndex, curRoleIndex < 0 ? head : curRoleIndex);
    if (homePageLineUp) homePageLineUp->QueueFirst();
    bind(playButton.get(), [this] { Clean(); });
  }
  // HomePageLineUp::Photo reads this when the customer leaves, before the next order overwrites
  // it.
  game.LastModeIndex = game.ModeIndex;
  showDay();
}

void HomePageCanvas::hideBubbles() {
  setActive(fontTasks.get(), false);
  setActive(taskModel.get(), false);
  setActive(defaultFont.get(), false);
  for (const auto& image : taskModelImage) setActive(image.get(), false);
}

void HomePageCanvas::CustomerLeaves() {
  hideBubbles();
  // The departed customer's order must not be started on the way to the next one.
  answered_ = true;
  setPlay(false);
}

void HomePageCanvas::JudgeModelType() {
  const int kind = state().ModeIndex;
  // Kinds 0 and 2 have their own slot and catalog; another kind, 3 for example, uses slot 1 and
  // the flat models.
  const int slot = kind == 0 || kind == 2 ? kind : 1;
  for (const auto& image : taskModelImage) setActive(image.get(), false);
  if (slot >= static_cast<int>(taskModelImage.size()) || !taskModelImage[slot]) return;
  engine::UiImage* image = taskModelImage[slot].get();
  const GameModelMap* catalog = nullptr;
  if (ModelReadInfo::HasInstance()) {
    ModelReadInfo* models = ModelReadInfo::Instance();
    catalog = slot == 0   ? &models->PhoneModelDictionary
              : slot == 2 ? &models->HandleModelDictionary
                          : &models->FlatModelDictionary;
  }
  const int32_t key = order().HaveModelIndex;
  const GameModelRef* entry = catalog ? catalog->find(key) : nullptr;
  if (!entry || !*entry) {
    engine::logWarn("HomePageCanvas: no model {} of kind {} to picture", key, kind);
    return;
  }
  const engine::Sprite& picture = (*entry)->GModelUITexture;
  const glm::vec2 size(picture.rect.w, picture.rect.h);
  // Has to come before the scaling below, which divides by the height.
  if (picture.rect.empty()) {
    engine::logWarn("HomePageCanvas: model {} of kind {} has no picture", key, kind);
    return;
  }
  image->gameObject().SetActive(true);
  // Fixed height, width in proportion: a picture 200 wide and 158 high becomes 79 / 158 * 200 =
  // 100 wide.
  if (auto* rect = image->rectTransform())
    rect->sizeDelta = {kPictureHeight / size.y * size.x, kPictureHeight};
  image->sprite = picture;
}

void HomePageCanvas::ModifyMesh(int32_t phoneIndex, int32_t curRoleIndex) {
  // For this role the phone is announced by the HoldingPhone event, so none is placed at
  // handPhonePosition.
  if (curRoleIndex == kHoldingRole) {
    EventCenter::Broadcast(EventType::HoldingPhone, phoneIndex);
    return;
  }
  if (!handPhonePosition) return;
  if (phone) world().Destroy(phone.get());
  phone = showDirtyPhone(world(), phoneIndex, &handPhonePosition->transform());
}

void HomePageCanvas::stopVoices() {
  stopTalk();
  allRolePause();
}

// Has no guard of its own; PlayGame checks answered_ first so that a double tap reports one level
// start.
void startOrderLevel() {
  GameController::Instance()->GameStartLevel();
  playShopSound(SoundEnum::Click);
  stopTalk();
  allRolePause();
  if (!UIController::HasInstance()) return;
  UIController::Instance()->ClearPages();
  UIController::Instance()->SwitchPages(PagesEnum::HomePageCanvas, PagesEnum::SelectCanvas);
}

void HomePageCanvas::PlayGame() {
  if (answered_) return;
  answered_ = true;
  startOrderLevel();
}

void HomePageCanvas::Clean() {
  if (answered_) return;
  answered_ = true;
  state().GameStartLevel();
  if (phone) world().Destroy(phone.get());
  phone = nullptr;
  stopVoices();
  // An index into the table, not a scene number: a pick of 2 loads scene 4, and scene 3 is not on
  // the list.
  const int32_t pick = engine::random().range(0, static_cast<int32_t>(kCleaningScenes.size()));
  state().LoadTargetScene(kCleaningScenes[pick]);
}

// videoPending_ blocks a second accept and a skip while the video runs. Success goes through
// PlayGame, whose answered_ check drops the start if the customer has left meanwhile; failure just
// frees the buttons, so the offer can be taken again.
void HomePageCanvas::AcceptVip() {
  if (answered_ || videoPending_) return;
  playShopSound(SoundEnum::Click);
  videoPending_ = true;
  const engine::Ref<HomePageCanvas> self(this);
  rewardedVideo().ADVideoPlay(RewardVideoCallBack(
      [self] {
        if (!self) return;
        self->videoPending_ = false;
        if (RewardController::HasInstance()) RewardController::Instance()->AllTemporarily();
        self->PlayGame();
      },
      [self](std::string why) {
        engine::logInfo("HomePageCanvas: VIP video not watched ({}); the offer stays", why);
        if (self) self->videoPending_ = false;
      }));
}

// Gives up the bonus and lets the customer go: the VIPSkip broadcast reaches
// HomePageLineUp::QueueFirstRemove, whose departure comes back to this page as CustomerLeaves.
// answered_ is set before that, so a tap in between does nothing.
void HomePageCanvas::SkipVip() {
  if (answered_ || videoPending_) return;
  answered_ = true;
  GameController& game = state();
  if (phone && phone->activeInHierarchy()) world().Destroy(phone.get());
  phone = nullptr;
  ++game.PreDayClientCount;
  game.VIPGoldCoinCount = 0;
  if (VIPObject) {
    engine::transformTweens::scale(VIPObject->transform(), glm::vec3(1.0f), 0.5f)->onComplete([] {
      talk("Sighed", state().Sex);
    });
  }
  setActive(VIPObject, false);
  setActive(lowerObject, true);
  EventCenter::Broadcast(EventType::VIPSkip, true);
}

// The argument must be the number of a PagesEnum value, because the converted result is
// dereferenced directly.
void HomePageCanvas::openPage(int page) {
  OffADCanvas();
  playShopSound(SoundEnum::Click);
  if (UIController::HasInstance()) UIController::Instance()->EjectPages(*PagesEnumFromInt(page));
}

void HomePageCanvas::OpenSetUp() {
  openPage(static_cast<int>(PagesEnum::SetUpCanvas));
}
void HomePageCanvas::OpenPhoto() {
  openPage(static_cast<int>(PagesEnum::NewPhotoCanvas));
}
void HomePageCanvas::OpenChange() {
  openPage(static_cast<int>(PagesEnum::ChangeCanvas));
}
void HomePageCanvas::OpenSign() {
  openPage(static_cast<int>(PagesEnum::SignCanvas));
}

void HomePageCanvas::OffADCanvas() {
  if (aDCanvas) world().Destroy(aDCanvas.get());
  aDCanvas = nullptr;
}

}  // namespace game
