/*
 * Runs one list item: set-up chooses the handler its button gets, a tap announces the choice, and
 * the announcement clears the frame on the other items. Items hold no links to each other; while
 * enabled they listen for SelectItemUI and DeleteNew and compare the broadcast key with their own
 * CurId, which SelectItemUiStart sets. A locked item goes through ADOnclick, which selects it and
 * then sets it up again as open.
 */
#include "game/shop/SelectItemUi.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventCenter.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void SelectItemUi::onEnable() {
  EventCenter::AddListener(EventType::SelectItemUI, life(),
                           CallBack<int32_t>::bind<&SelectItemUi::OffItemOnclick>(this));
  EventCenter::AddListener(EventType::DeleteNew, life(),
                           CallBack<int32_t>::bind<&SelectItemUi::DeleteNew>(this));
}

void SelectItemUi::onDisable() {
  EventCenter::RemoveListener(EventType::SelectItemUI,
                              CallBack<int32_t>::bind<&SelectItemUi::OffItemOnclick>(this));
  EventCenter::RemoveListener(EventType::DeleteNew,
                              CallBack<int32_t>::bind<&SelectItemUi::DeleteNew>(this));
}

void SelectItemUi::showFrame(bool on) {
  if (selectItemFram) selectItemFram->gameObject().SetActive(on);
}

void SelectItemUi::SelectItemUiStart(int32_t id, engine::Sprite sprite, bool isLock,
                                     EventType currentType, int32_t index) {
  CurId = id;
  curSprite = sprite;
  curIndex = index;
  CurrentType = currentType;
  locked_ = isLock;
  if (selectItemImage) selectItemImage->sprite = sprite;
  setActive(lockGameObject, isLock);
  setActive(adGameObject, isLock);
  if (selectItemButton) {
    // One handler at a time: a second set-up must not leave the first one's tap behind.
    selectItemButton->onClick.removeAllListeners();
    if (isLock) {
      selectItemButton->onClick.addListener([this] { ADOnclick(); }, life());
    } else {
      if (selectItemImage) selectItemImage->color = glm::vec4(1.0f);
      selectItemButton->onClick.addListener([this] { SelectItemOnclick(); }, life());
    }
  }
  // A special colour whose saved value is still 0 shows the badge in place of the lock and ad
  // marks, so this must come after the lines that set those marks from isLock.
  if (special(id) && newGameObj &&
      QXLocalStorage::getIntItem(SaveKeys::IsOnePlayerKey(id), SaveKeys::IsOnePlayer.def) == 0) {
    setActive(lockGameObject, false);
    setActive(adGameObject, false);
    setActive(newGameObj, true);
  }
  // The first item of a list starts out framed.
  if (index == 0) showFrame(true);
  if (isPendant) {
    const engine::Sprite* back =
        ReadInfo::HasInstance() ? ReadInfo::Instance()->PendantBackDic.find(id) : nullptr;
    if (back)
      SetItemFram(*back);
    else
      engine::logWarn("SelectItemUi: pendant {} has no backdrop picture", id);
  }
}

void SelectItemUi::SetItemFram(const engine::Sprite& texture) {
  if (selectItemFram) selectItemFram->sprite = texture;
}

void SelectItemUi::SelectItemOnclick() {
  playShopSound(SoundEnum::Click);
  // OffItemOnclick only removes frames, so the tapped item puts on its own. With keys 4 and 7 in
  // the list, a tap on 4 reaches both items: 7 drops its frame and 4 keeps it.
  showFrame(true);
  EventCenter::Broadcast(EventType::SelectItemUI, CurId);
  EventCenter::Broadcast(CurrentType, CurId);
}

void SelectItemUi::ADOnclick() {
  playShopSound(SoundEnum::Click);
  playRewardedVideo(fmt::format("item {}", CurId), [self = engine::Ref<SelectItemUi>(this)] {
    if (!self) return;
    self->SelectItemOnclick();
    // Setting up again with isLock false hides the lock and ad marks and replaces the button's
    // handler, so the next tap selects without a video. The stored key, picture, event and index
    // are passed back unchanged.
    self->SelectItemUiStart(self->CurId, self->curSprite, false, self->CurrentType, self->curIndex);
  });
}

void SelectItemUi::OffItemOnclick(int32_t id) {
  if (id != CurId) showFrame(false);
}

void SelectItemUi::DeleteNew(int32_t id) {
  if (id != CurId) return;
  setActive(newGameObj, false);
  // The lookup can give no entry or an empty one, so both are tested. The colour stays open only
  // if IsTempUnLock is 1; with 0 it is locked.
  if (!special(id) || !ReadInfo::HasInstance()) return;
  if (PaintColorRef* record = ReadInfo::Instance()->SprayPaintColorDic.find(id); record && *record)
    (*record)->IsUnLock = (*record)->IsTempUnLock == 1 ? 1 : 0;
}

}  // namespace game
