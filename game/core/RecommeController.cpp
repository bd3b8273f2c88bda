/*
 * Fills the recommendation slots for a step and tracks them in two maps keyed by recommendation
 * id. Init publishes ShowRecommend through gameLinks; from there GetSprite picks the table entry,
 * and showSlot puts its picture on the button and registers the button in both maps.
 * RecommendButtonClick drops the id from recommendDic but leaves it in recommendRepealIdDic, which
 * lets Revocation find the button and show the step again. Showing, using and undoing do nothing
 * once CurState is StateGameOver.
 */
#include "game/core/RecommeController.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/RecommendTables.h"
#include "game/core/StateEnum.h"

namespace game {
namespace {

constexpr int kPictureChild = 0, kTickChild = 1;
constexpr int kHandleKind = 2;
constexpr int kStickerSlot3D = 1;
constexpr glm::vec2 kWaterPictureSize{40.0f, 120.0f};

// States without a case of their own share slot 0, so showing one of them replaces the picture of
// the one before.
int slotFor(int state) {
  switch (state) {
    case StateMark:
      return 2;
    case StateSticker3D:
      return 1;
    default:
      return 0;
  }
}

// A missing child is logged by GetChild.
engine::GameObject* childOf(engine::GameObject& button, int index) {
  engine::Transform* child = button.transform().GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

void setTick(engine::GameObject& button, bool shown) {
  if (engine::GameObject* tick = childOf(button, kTickChild)) tick->SetActive(shown);
}

void setPictureSize(engine::GameObject& picture, glm::vec2 size) {
  if (auto* rect = picture.GetComponent<engine::RectTransform>()) rect->sizeDelta = size;
}

// kPictureHeight high with the picture's aspect ratio; square when the picture has no size.
glm::vec2 fittedSize(const engine::Sprite& sprite) {
  // A 200 by 100 picture becomes 180 by 90. The empty check comes first because the height is the
  // divisor.
  const float h = RecommeController::kPictureHeight;
  if (sprite.rect.empty()) return {h, h};
  return {h * static_cast<float>(sprite.rect.w) / static_cast<float>(sprite.rect.h), h};
}

bool gameOver() {
  return GameController::Instance()->CurState == StateGameOver;
}

}  // namespace

void RecommeController::Init() {
  linked_ = this;
  // The link can outlive this object, so the callback checks the life token before it touches any
  // member.
  gameLinks().showRecommend = [alive = life(), this](int state, bool isClear) {
    if (alive.alive()) ShowRecommend(state, isClear);
  };
}

void RecommeController::onDestroy() {
  // If another controller has run Init since, the link belongs to that one and must not be cleared
  // here.
  if (linked_ != this) return;
  linked_ = nullptr;
  gameLinks().showRecommend = nullptr;
}

engine::GameObject* RecommeController::slot(int index) const {
  // The index is not range-checked here; callers pass 0 to kSlotCount - 1.
  engine::GameObject* button = recommendList[index].get();
  if (!button) engine::logWarn("RecommeController: recommendation slot {} has no button", index);
  return button;
}

std::optional<RecommendDisplay> RecommeController::GetSprite(int state) {
  const RecommendTables* tables = recommendTables();
  if (!tables) {
    engine::logWarn("RecommeController: no recommendation tables to look step {} up in", state);
    return std::nullopt;
  }
  const GameController& gc = *GameController::Instance();
  const StateRecommendMap& table =
      gc.JudgeFirstPlay(gc.CurGameEnum) == 0 ? tables->StateFirstDic : tables->StateDic;
  auto it = table.find(static_cast<StateEnum>(state));
  // An entry may exist without a display. Both cases count as no recommendation and leave curId at
  // its earlier value.
  if (it == table.end() || !it->second) return std::nullopt;
  curId = it->second->recommendId;
  return it->second;
}

void RecommeController::ShowRecommend(int state, bool isClear) {
  if (gameOver()) return;
  if (isClear) {
    recommendDic.clear();
    recommendRepealIdDic.clear();
    IsShow(false);
  }
  showSlot(slotFor(state), state);
  // For handles the 3D sticker slot stays hidden. This has to follow showSlot, which may just have
  // switched that slot on.
  if (GameController::Instance()->ModeIndex != kHandleKind) return;
  if (engine::GameObject* button = slot(kStickerSlot3D)) button->SetActive(false);
}

void RecommeController::showSlot(int index, int state) {
  engine::GameObject* button = slot(index);
  if (!button) return;
  button->SetActive(true);
  const std::optional<RecommendDisplay> display = GetSprite(state);
  if (!display) {
    button->SetActive(false);
    return;
  }
  // The slot's button is reused between steps and may still carry the tick of an earlier use.
  setTick(*button, false);
  if (engine::GameObject* picture = childOf(*button, kPictureChild)) {
    if (auto* image = picture->GetComponent<engine::UiImage>())
      image->sprite = display->recommendSprite;
    setPictureSize(*picture, fittedSize(display->recommendSprite));
  }
  GameController& gc = *GameController::Instance();
  gc.IsShowRecommend = true;
  // GetSprite has just set curId to this step's id. If the id is already registered, try_emplace
  // keeps the earlier button.
  recommendRepealIdDic.try_emplace(curId, button);
  recommendDic.try_emplace(curId, button);
  if (state == StateMark) curMarkId = curId;
  // This tests the game's current state, not the state argument. It runs last so that the fixed
  // size replaces the fitted one on slot 0.
  if (gc.CurState != StateWater) return;
  if (engine::GameObject* main = slot(0))
    if (engine::GameObject* picture = childOf(*main, kPictureChild))
      setPictureSize(*picture, kWaterPictureSize);
}

void RecommeController::RecommendButtonClick(int32_t recommendId) {
  if (gameOver()) return;
  auto it = recommendDic.find(recommendId);
  if (it == recommendDic.end()) return;
  if (engine::GameObject* button = it->second.get()) {
    // The content shakes the picture to draw the eye; a used recommendation rests.
    if (engine::GameObject* picture = childOf(*button, kPictureChild))
      engine::tweens().killByTarget(&picture->transform());
    setTick(*button, true);
  }
  // The entry in recommendRepealIdDic stays, since Revocation needs it to undo this use.
  recommendDic.erase(it);
  if (recommendDic.empty()) GameController::Instance()->IsShowRecommend = false;
  spawnRewardEffect();
}

void RecommeController::spawnRewardEffect() {
  if (rewardEffect.empty()) {
    engine::logWarn("RecommeController: no reward effect template is set");
    return;
  }
  engine::GameObject* effect = world().Instantiate(rewardEffect, &transform());
  if (!effect) return;
  effect->transform().setPosition({engine::Screen::width * 0.5f, engine::Screen::height * 0.5f, 0});
}

void RecommeController::Revocation(int state, int32_t id) {
  if (gameOver()) return;
  // For the marker the caller's id is ignored in favour of the marker recommendation shown last.
  if (state == StateMark) id = curMarkId;
  auto it = recommendRepealIdDic.find(id);
  if (it == recommendRepealIdDic.end()) return;
  GameController::Instance()->IsShowRecommend = false;
  if (engine::GameObject* button = it->second.get()) setTick(*button, false);
  // The old entry goes first so that ShowRecommend can register the button afresh; passing false
  // keeps the other slots and their entries.
  recommendRepealIdDic.erase(it);
  ShowRecommend(state, false);
}

void RecommeController::IsShow(bool isShow) {
  for (int i = 0; i < kSlotCount; ++i)
    if (engine::GameObject* button = slot(i)) button->SetActive(isShow);
}

}  // namespace game
