/*
 * Runs a stack of stencil sheets as a chain of events. TemplateStart loads the pictures, wires the
 * sheets and turns the first one in; its landing shows the mask and brings the spray back. A
 * TemplateOut event then turns the sheet away, and its end brings the next sheet or broadcasts
 * PaintingEnd. curIndex is the shared state: it moves on as soon as a sheet starts to leave, not
 * when it has gone.
 */
#include "game/modes/moban/SidePlane.h"

#include <algorithm>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EventCenter.h"
#include "game/modes/moban/SideFlipEffect.h"
#include "game/paint/SprayPaintTemplate.h"

namespace game {
namespace {

void setBaseMap(engine::GameObject* o, engine::Image* picture) {
  if (auto* r = o ? o->GetComponent<engine::MeshRenderer>() : nullptr)
    r->properties.setTexture(engine::kBaseMap, picture);
}

}  // namespace

void SidePlane::awake() {
  instance_ = this;
  index = engine::random().range(0, kSets);
}

void SidePlane::onDestroy() {
  // A later set may have taken the slot already, and destroying this one must not clear it.
  if (instance_.get() == this) instance_ = nullptr;
}

int SidePlane::sheetCount() const {
  // The shortest list decides, so an index below the count is valid in all four: 3 sheets, 3
  // masks, 3 sheet pictures and 2 mask pictures give 2.
  return static_cast<int>(std::min({stencilUps.size(), stencilDowns.size(), listUpTexture2Ds.size(),
                                    listDownTexture2Ds.size()}));
}

void SidePlane::TemplateStart(bool handle) {
  if (SprayPaintTemplate* spray = SprayPaintTemplate::Instance()) spray->curTemplateId = index;
  const std::string& folder = handle ? handlePath : planePath;
  const std::string set = std::to_string(index) + "_";
  if (loadPictures) {
    listUpTexture2Ds = loadPictures(folder, "p_sticker_" + set);
    listDownTexture2Ds = loadPictures(folder, "p_" + set);
  }
  if (listUpTexture2Ds.size() != listDownTexture2Ds.size() ||
      listUpTexture2Ds.size() != stencilUps.size())
    engine::logWarn(
        "SidePlane: set {} has {} sheet and {} mask pictures for {} sheets; {} are used", index,
        listUpTexture2Ds.size(), listDownTexture2Ds.size(), stencilUps.size(), sheetCount());
  for (int i = 0; i < sheetCount(); ++i) {
    if (SideFlipEffect* sheet = stencilUps[i].get()) {
      setBaseMap(&sheet->gameObject(), listUpTexture2Ds[i]);
      sheet->rotationSpeed = rotationSpeed;
      sheet->onLanded = [this] { landed(); };
      sheet->onTurnedOut = [this] { turnedOut(); };
    }
    if (engine::GameObject* down = stencilDowns[i].get(); down && down->transform().childCount())
      setBaseMap(&down->transform().GetChild(0)->gameObject(), listDownTexture2Ds[i]);
  }
  // TemplateStart may run again on the same set; a second listener would answer each TemplateOut
  // twice.
  if (!isAddListener) {
    isAddListener = true;
    EventCenter::AddListener(EventType::TemplateOut, life(),
                             CallBack<>([this] { FlipBookBack(); }));
  }
  curIndex = 0;
  FlipBookforward();
}

void SidePlane::FlipBookforward() {
  if (curIndex >= sheetCount()) return;
  // Waking an inactive sheet is what starts its turn, through SideFlipEffect::onEnable. The spray
  // stays hidden until landed.
  if (SideFlipEffect* sheet = stencilUps[curIndex].get()) sheet->gameObject().SetActive(true);
  if (playStickers) playStickers();
  EventCenter::Broadcast(EventType::SprayHid);
}

bool SidePlane::turning() const {
  return std::ranges::any_of(stencilUps, [](const engine::Ref<SideFlipEffect>& s) {
    return s && s->gameObject().activeSelf() && s->isRunning;
  });
}

void SidePlane::landed() {
  if (curIndex < sheetCount())
    if (engine::GameObject* down = stencilDowns[curIndex].get()) down->SetActive(true);
  EventCenter::Broadcast(EventType::SprayShow);
}

void SidePlane::FlipBookBack() {
  // A second finished layer while a sheet turns would flip the next sheet before it landed.
  if (curIndex >= sheetCount() || turning()) return;
  if (SideFlipEffect* sheet = stencilUps[curIndex].get()) sheet->StartBack();
  // From here curIndex names the next sheet while the old one still turns. After the last of 3
  // sheets it is 3, so IsEnd already holds when that sheet has gone.
  ++curIndex;
  EventCenter::Broadcast(EventType::SprayHid);
}

// The sheet that left lies below curIndex, so every active sheet there is switched off before the
// next comes in.
void SidePlane::turnedOut() {
  for (int i = 0; i < curIndex && i < int(stencilUps.size()); ++i)
    if (SideFlipEffect* sheet = stencilUps[i].get(); sheet && sheet->gameObject().activeSelf())
      sheet->gameObject().SetActive(false);
  if (!IsEnd())
    FlipBookforward();
  else
    EventCenter::Broadcast(EventType::PaintingEnd);
}

void replaceObjectMesh(engine::GameObject* o, const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!o || !mesh) return;
  if (auto* r = o->GetComponent<engine::MeshRenderer>()) r->mesh = mesh;
  if (auto* c = o->GetComponent<engine::MeshCollider>()) c->setMesh(*mesh);
}

void SidePlane::ReplaceMesh(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh) return;
  auto replace = [&mesh](engine::GameObject* o) { replaceObjectMesh(o, mesh); };
  for (auto& sheet : stencilUps) replace(sheet ? &sheet->gameObject() : nullptr);
  // The mask object and its first child, which carries the picture, both need the mesh.
  for (auto& down : stencilDowns) {
    replace(down.get());
    if (down && down->transform().childCount())
      replace(&down->transform().GetChild(0)->gameObject());
  }
}

}  // namespace game
