/*
 * Runs the sticker step from pick to undo. Enabling the panel copies the catalogues and fills the
 * pick lists, and start subscribes to the picks. A pick the catalogue knows goes through
 * createAttached, which parents a new object to the model and places it, before a DecalCtr or
 * ModelCtr takes it over. The two placed lists let disabling and undo reach the stickers later,
 * while cur_sticker tracks the flat sticker whose canvas is open. isSelect and the game
 * controller's IsSelect together keep a run of picks down to one counted selection.
 */
#include "game/paint/Sticker_Model_Marker_Mgr.h"

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/ModelCtr.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

namespace {

constexpr int kFlatModel = 1, kHandleModel = 2;
constexpr float kPlaneY = 0.066f;
const glm::vec3 kHandlePlace{0, 0, 0.0306f};
const glm::vec3 kHandleStickerScale{0.06f, 0.06f, 0.05f};
constexpr float kHandleSizeMin = 0.06f, kHandleSizeMax = 0.12f;
const glm::vec3 kHandleOverlayPlace{0, 0, 0.5f};

// The controller of each placed sticker of a list that still exists and is active.
template <class Ctr, class F>
void forEachPlaced(const std::vector<engine::Ref<engine::GameObject>>& list, F f) {
  for (const engine::Ref<engine::GameObject>& o : list) {
    engine::GameObject* sticker = o.get();
    if (!sticker || !sticker->activeInHierarchy()) continue;
    if (auto* c = sticker->GetComponent<Ctr>()) f(*c);
  }
}

GameController* gameController() {
  return GameController::HasInstance() ? GameController::Instance() : nullptr;
}

}  // namespace

// Outside a handle only the depth z varies: with a shell 0.008 for a 3D sticker and 0.0038 for a
// flat one, without a shell 0.006 in mode 1 and 0.0066 in mode 0. So mode 0 with a shell and
// isSticker3D gives (0, 0.066, 0.008) and reports the flag as used.
AttachPlace attachPlace(int modeIndex, bool haveShell, bool isSticker3D) {
  AttachPlace place;
  if (haveShell) {
    place.usedSticker3D = isSticker3D && modeIndex != kHandleModel;
    place.localPosition = {0, kPlaneY, place.usedSticker3D ? 0.008f : 0.0038f};
  } else {
    place.localPosition = {0, kPlaneY, modeIndex == kFlatModel ? 0.006f : 0.0066f};
  }
  // A handle overrides the place chosen above, and usedSticker3D is false for it, so the caller's
  // isSticker3D stays as it was.
  if (modeIndex == kHandleModel) place.localPosition = kHandlePlace;
  return place;
}

glm::vec3 flatSticker3DPlace(bool haveShell) {
  return {0, kPlaneY, haveShell ? 0.0051f : 0.0017f};
}

void Sticker_Model_Marker_Mgr::awake() {
  if (instance_) engine::logWarn("a second sticker controller replaces the scene's Instance");
  instance_ = this;
}

bool Sticker_Model_Marker_Mgr::isHandle() const {
  return modeIndex() == kHandleModel;
}

// Gaps in the keys are fine: a dictionary of 3, 4, 7 and 12 is searched from 3 to 8 and gives 3, 4
// and 7. The ascending order matters, because pictures and saved textures are matched to these
// keys by position.
std::vector<int> Sticker_Model_Marker_Mgr::handleStickerKeys() const {
  std::vector<int> keys;
  if (StickerDic.empty()) return keys;
  const int first = StickerDic.front().first;
  for (int k = first; k < first + kHandleStickers; ++k)
    if (StickerDic.contains(k)) keys.push_back(k);
  return keys;
}

void Sticker_Model_Marker_Mgr::onEnable() {
  if (ReadInfo::HasInstance()) {
    ReadInfo* info = ReadInfo::Instance();
    StickerDic = info->StickerDic;
    Sticker3DDic = info->Sticker3DDic;
    if (markerCtr) markerCtr->MarkColorDic = info->MarkColorDic;
  } else {
    engine::logWarn("sticker panel: no catalogue, the pick lists stay empty");
  }
  // Saved textures mark the swap as done, so enabling again does not store handle pictures as the
  // originals.
  if (isHandle() && oldUITextures.empty()) {
    std::vector<std::shared_ptr<const engine::Image>> pictures;
    if (hooks.handlePictures) pictures = hooks.handlePictures();
    const std::vector<int> keys = handleStickerKeys();
    if (pictures.size() < keys.size())
      engine::logWarn("sticker panel: {} handle pictures for {} stickers", pictures.size(),
                      keys.size());
    for (size_t i = 0; i < keys.size() && i < pictures.size(); ++i) {
      PaintColor& entry = **StickerDic.find(keys[i]);
      oldUITextures.push_back(entry.UITexture);
      entry.UITexture = engine::Sprite::whole(*pictures[i]);
    }
    // The sprites were built from plain references to these images, so the panel holds on to them.
    handlePictures_ = std::move(pictures);
    if (hooks.reReadRecommendations) hooks.reReadRecommendations();
  }
  if (hooks.fillStickerList) hooks.fillStickerList(StickerDic, EventType::SelectSticker);
  if (hooks.fillSticker3DList) hooks.fillSticker3DList(Sticker3DDic, EventType::SelectSticker3D);
  if (markerCtr && hooks.fillMarkList)
    hooks.fillMarkList(markerCtr->MarkColorDic, EventType::SelectMarkPen);
  // Stickers take pointer events through the main camera.
  if (engine::CameraComponent* cam = engine::CameraComponent::main(world());
      cam && !cam->GetComponent<engine::PhysicsRaycaster>()) {
    // Added only when the camera has none, so enabling the panel again does not stack a second
    // one.
    cam->gameObject().AddComponent<engine::PhysicsRaycaster>();
  }
}

// The event types match those handed to the list-filling hooks in onEnable, which is how a pick
// finds its way back here as an id.
void Sticker_Model_Marker_Mgr::start() {
  EventCenter::AddListener(EventType::SelectSticker, life(),
                           CallBack<int32_t>([this](int32_t id) { ChooseSticker(id); }));
  EventCenter::AddListener(EventType::SelectSticker3D, life(),
                           CallBack<int32_t>([this](int32_t id) { Choose3dModel(id); }));
  EventCenter::AddListener(EventType::SelectMarkPen, life(),
                           CallBack<int32_t>([this](int32_t id) { ChooseMarker(id); }));
  if (engine::GameObject* undo = unDoButton.get()) {
    if (auto* button = undo->GetComponent<engine::Button>()) {
      button->onClick.addListener([this] { UnDoClick(); }, life());
    } else {
      engine::logWarn("sticker panel: the undo object '{}' has no button", undo->name());
    }
  }
  if (isHandle()) {
    if (engine::GameObject* tab = stickerModel.get()) tab->SetActive(false);
  }
}

// Placed stickers stay on the model with their controllers switched off. isSelect is left set, so
// picks after the panel returns are not counted as a new selection until an undo.
void Sticker_Model_Marker_Mgr::onDisable() {
  if (GameController* gc = gameController()) gc->IsSelect = false;
  forEachPlaced<DecalCtr>(stickerList, [](DecalCtr& d) { d.setEnabled(false); });
  forEachPlaced<ModelCtr>(sticker3DList, [](ModelCtr& m) { m.setEnabled(false); });
}

void Sticker_Model_Marker_Mgr::onDestroy() {
  restoreHandlePictures();
  // A second panel may have taken over Instance; its reference must survive the end of this one.
  if (instance_.get() == this) instance_ = nullptr;
}

// Relies on StickerDic having the same keys as at the swap, since oldUITextures[i] belongs to the
// i-th key.
void Sticker_Model_Marker_Mgr::restoreHandlePictures() {
  if (oldUITextures.empty()) return;
  const std::vector<int> keys = handleStickerKeys();
  for (size_t i = 0; i < keys.size() && i < oldUITextures.size(); ++i)
    (*StickerDic.find(keys[i]))->UITexture = oldUITextures[i];
  oldUITextures.clear();
}

// Either flag being set means the round is already counted: three picks in a row raise
// GameSelectCount by 1, not 3. Without a game controller only the panel's own flag is kept.
void Sticker_Model_Marker_Mgr::countSelection() {
  GameController* gc = gameController();
  if (isSelect || (gc && gc->IsSelect)) return;
  isSelect = true;
  if (gc) {
    gc->IsSelect = true;
    gc->GameSelectCount += 1;
  }
}

void Sticker_Model_Marker_Mgr::countHammer() {
  if (GameController* gc = gameController()) gc->RewardHammer += 1;
}

// Returns null when there is no model or the template makes nothing, and the callers then drop the
// pick. The parent is set before the local position, which is measured from it.
engine::GameObject* Sticker_Model_Marker_Mgr::createAttached(const PaintColor& entry) {
  engine::GameObject* model = phoneCase.get();
  if (!model) {
    engine::logWarn("sticker panel: no model to attach sticker {} to", entry.ColorId);
    return nullptr;
  }
  engine::GameObject* sticker = world().Instantiate(entry.Sticker);
  if (!sticker) {
    engine::logWarn("sticker panel: the template '{}' made nothing", entry.Sticker);
    return nullptr;
  }
  sticker->transform().setPosition(model->transform().position());
  sticker->transform().SetParent(&model->transform());
  AttachPlace place = attachPlace(modeIndex(), haveShell, isSticker3D);
  // The 3D depth is used up once taken; Choose3dModel has to set the flag again for the next one.
  if (place.usedSticker3D) isSticker3D = false;
  sticker->transform().setLocalPosition(place.localPosition);
  if (isHandle() && handleFace) sticker->transform().setLocalPosition(*handleFace);
  return sticker;
}

void Sticker_Model_Marker_Mgr::MakeCurrent(DecalCtr& sticker) {
  if (DecalCtr* previous = cur_sticker.get(); previous && previous != &sticker)
    previous->CloseCanvas();
  cur_sticker = &sticker;
  sticker.OpenCanvas();
}

// Counting comes before the lookup, so even an id without a sticker raises the counters.
void Sticker_Model_Marker_Mgr::ChooseSticker(int i) {
  countSelection();
  countHammer();
  if (isShowRecommend()) reportRecommendClick(i);
  const PaintColorRef* entry = StickerDic.find(i);
  if (!entry || !*entry || (*entry)->Sticker.empty()) return;
  engine::GameObject* sticker = createAttached(**entry);
  if (!sticker) return;
  auto* decal = sticker->GetComponent<DecalCtr>();
  if (!decal) decal = sticker->AddComponent<DecalCtr>();
  if (isHandle()) {
    // Scale and size limits grow together: a grow of 2 gives a scale of (0.12, 0.12, 0.1) and
    // limits of 0.12 to 0.24.
    sticker->transform().setLocalScale(kHandleStickerScale * handleStickerGrow);
    decal->sizeMin = kHandleSizeMin * handleStickerGrow;
    decal->sizeMax = kHandleSizeMax * handleStickerGrow;
    if (sticker->transform().childCount() > 0)
      sticker->transform().GetChild(0)->setLocalPosition(kHandleOverlayPlace);
  }
  MakeCurrent(*decal);
  decal->Switch(i);
  decal->StickerId = i;
  stickerList.push_back(sticker);
}

// The flag must be set before createAttached reads it. Unlike a flat pick, an id missing from the
// catalogue adds a hammer but no selection.
void Sticker_Model_Marker_Mgr::Choose3dModel(int i) {
  isSticker3D = true;
  countHammer();
  const PaintColorRef* entry = Sticker3DDic.find(i);
  if (!entry || !*entry || (*entry)->Sticker.empty()) return;
  countSelection();
  if (isShowRecommend()) reportRecommendClick(i);
  engine::GameObject* sticker = createAttached(**entry);
  if (!sticker) return;
  auto* model = sticker->GetComponent<ModelCtr>();
  if (!model) model = sticker->AddComponent<ModelCtr>();
  model->ModelId = i;
  if (modeIndex() == kFlatModel)
    sticker->transform().setLocalPosition(flatSticker3DPlace(haveShell));
  sticker3DList.push_back(sticker);
}

void Sticker_Model_Marker_Mgr::ChooseMarker(int i) {
  countSelection();
  countHammer();
  if (markerCtr) markerCtr->SetBrushColor(i);
}

void Sticker_Model_Marker_Mgr::ToStickerlMode(bool on) {
  if (!on) return;
  if (hooks.playClick) hooks.playClick();
  curMode = Mode::stickerModel;
  if (markerCtr) {
    markerCtr->canDraw = false;
    markerCtr->ShowMark(false);
  }
}

// Shares curMode with the flat stickers; the one difference is that the open sticker canvas
// closes.
void Sticker_Model_Marker_Mgr::ToModelMode(bool on) {
  if (!on) return;
  ToStickerlMode(on);
  if (DecalCtr* current = cur_sticker.get()) current->CloseCanvas();
}

// Takes the first mark colour through ChooseMarker, so with colours to offer, merely entering this
// mode counts as a selection and adds a hammer.
void Sticker_Model_Marker_Mgr::ToMarkerMode(bool on) {
  if (!on) return;
  if (hooks.playClick) hooks.playClick();
  curMode = Mode::marker;
  if (markerCtr) {
    markerCtr->canDraw = true;
    markerCtr->CreateMark();
    if (!markerCtr->MarkColorDic.empty()) ChooseMarker(markerCtr->MarkColorDic.front().first);
  }
  if (DecalCtr* current = cur_sticker.get()) current->CloseCanvas();
}

// Takes back the selection only if this panel holds one, so a repeated undo does not lower
// GameSelectCount twice. RewardHammer keeps its count.
void Sticker_Model_Marker_Mgr::UnDoClick() {
  if (hooks.playClick) hooks.playClick();
  if (isSelect) {
    isSelect = false;
    if (GameController* gc = gameController()) {
      gc->IsSelect = false;
      gc->GameSelectCount -= 1;
    }
  }
  forEachPlaced<DecalCtr>(stickerList, [](DecalCtr& d) { d.Die(); });
  forEachPlaced<ModelCtr>(sticker3DList, [](ModelCtr& m) { m.Die(); });
  EventCenter::Broadcast(EventType::ClearMark);
}

void Sticker_Model_Marker_Mgr::SwitchMark() {
  if (!haveShell) return;
  if (engine::GameObject* mark = markObject.get()) mark->SetActive(false);
}

void Sticker_Model_Marker_Mgr::ClearAll() {
  cur_sticker = nullptr;
  if (engine::GameObject* model = phoneCase.get()) {
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : model->transform().children())
      children.push_back(&child->gameObject());
    // Starts at 1, so the model's first child stays and the later ones go, stickers or not. They
    // are gathered beforehand so that destroying does not disturb the walk over the children.
    for (size_t k = 1; k < children.size(); ++k) world().Destroy(children[k]);
  }
  if (markerCtr) markerCtr->ReleaseLayer();
}

// The list-filling hooks stay empty here and must be set before onEnable, or the lists are not
// filled.
Sticker_Model_Marker_Mgr::Hooks Sticker_Model_Marker_Mgr::gameHooks() {
  Hooks hooks;
  hooks.playClick = [] { playEffect(SoundEnum::Click, false); };
  hooks.reReadRecommendations = [] {
    if (ReadInfo::HasInstance()) ReadInfo::Instance()->ReadRecommend();
  };
  hooks.handlePictures = [] { return engine::resources().textures("Texture/HandleSticker"); };
  hooks.reportRevocation = reportRevocation;
  return hooks;
}

// The direct call is for when there is no panel; a panel with an empty hook reports nothing.
void Sticker_Model_Marker_Mgr::Revoke(int state, int id) {
  Sticker_Model_Marker_Mgr* mgr = Instance();
  if (mgr && mgr->hooks.reportRevocation) {
    mgr->hooks.reportRevocation(state, id);
  } else if (!mgr) {
    reportRevocation(state, id);
  }
}

}  // namespace game
