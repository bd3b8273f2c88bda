/*
 * Runs the wipe step of a cleaning order inside a craft scene. GameStart dirties the staged case,
 * BeginWipe allows the wiping, and update feeds the texture coordinate under the pointer to
 * draw_qingxi, whose hooks drive the sound, redraw the dirt and broadcast CleanCompleted. That
 * event brings control to OnCleanCompleted, where a clean-only order goes through a timed
 * presentation to the hand-over, while other orders just get the button that closes the step.
 */
#include "game/modes/qingxi/CleanGameManager.h"

#include <algorithm>

#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/GameEnum.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/ModelKind.h"
#include "game/paint/PaintGameLinks.h"

namespace game {
namespace {

GameController& state() {
  return *GameController::Instance();
}

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

bool CleanGameManager::cleanOnly() const {
  return state().Clean1ModelIndex == 0;
}

void CleanGameManager::awake() {
  setActive(gameOverButton, false);
}

void CleanGameManager::start() {
  state().CurGameEnum = Clean1;
  engine::logInfo("cleaning: level started (cleaning order)");
  draw_qingxi::Hooks hooks;
  hooks.playWipe = [] { playEffect(SoundEnum::WipeStain, true); };
  hooks.pauseWipe = [] { pauseEffectLoop(); };
  hooks.completed = [] { EventCenter::Broadcast(EventType::CleanCompleted); };
  hooks.wiped = [this](const engine::PixelRect& r) { showDirt(r); };
  wipe_ = std::make_unique<draw_qingxi>(rt1, rt2, base_brushTexture, std::move(hooks));
  wipe_->brush_color = brush_color;
  wipe_->Start();
  // The flag keeps a repeated start from adding a second listener, which would run
  // OnCleanCompleted twice for one event.
  if (!isAddListener) {
    EventCenter::AddListener(EventType::CleanCompleted, life(),
                             CallBack<>([this] { OnCleanCompleted(); }));
    isAddListener = true;
  }
}

void CleanGameManager::GameStart(CaseAni_ctr& stage, engine::GameObject& phoneCase, int caseId) {
  gameObject().SetActive(true);
  setActive(clean1Ui, true);
  setActive(gameOverButton, false);
  phone = &phoneCase;
  caseAni_ctr = &stage;
  caseId_ = caseId;
  engine::Material copy = phoneMaterial;
  if (cleanOnly()) {
    // The customer's own phone shows the last phone-case design the player sprayed.
    engine::Image* paint = keptPicture ? keptPicture("PaintRt") : nullptr;
    if (paint) {
      copy.properties.setTexture(engine::kPaintSurface, paint);
      if (engine::Image* dry = keptPicture("DryRt"))
        copy.properties.setTexture(engine::kDryingLayer, dry);
      stage.ToggleMaterial(copy);
      stage.ShowGlue(false);
    } else {
      engine::logInfo("cleaning: no kept spray design; the phone shows its own material");
    }
  }
  stage.ShowBlot(true);
  // The dirt layer shows the wipe mask: its own picture, cleared where the sponge went.
  auto* blot = stage.blot ? stage.blot->GetComponent<engine::MeshRenderer>() : nullptr;
  const auto slot = blot ? blot->material.properties.texture(engine::kBaseMap) : std::nullopt;
  if (slot && slot->image) {
    shownDirt_ = *slot->image;
    blot->properties.setTexture(engine::kBaseMap, &shownDirt_);
    dirtSource_ = *slot->image;
  } else {
    engine::logWarn("cleaning: the model has no dirt picture; the wipe shows nothing");
  }
  stage.ShowModelPlane();
}

// Redraws the part of the dirt picture that lies under a changed rectangle of the mask. Starts
// round down and ends round up, so texels touched only in part are redrawn too: with a mask 512
// wide and a picture 256 wide, x 5 and w 4 give x0 = 2 and x1 = 5, that is texels 2 to 4.
void CleanGameManager::showDirt(const engine::PixelRect& texels) {
  if (shownDirt_.empty() || !rt1 || rt1->empty()) return;
  const int dw = shownDirt_.width(), dh = shownDirt_.height();
  const int mw = rt1->width(), mh = rt1->height();
  // The mask's rectangle in the dirt picture's texels.
  const int x0 = texels.x * dw / mw, x1 = std::min(dw, ((texels.x + texels.w) * dw + mw - 1) / mw);
  const int y0 = texels.y * dh / mh, y1 = std::min(dh, ((texels.y + texels.h) * dh + mh - 1) / mh);
  for (int y = std::max(0, y0); y < y1; ++y)
    for (int x = std::max(0, x0); x < x1; ++x) {
      engine::Color32 c = dirtSource_.get(x, y);
      const int wiped = rt1->get(x * mw / dw, y * mh / dh).r;
      // The alpha comes from dirtSource_, not from the shown picture, so repeated redraws do not
      // add up: alpha 200 under mask value 51 gives 160 each time, and mask value 255 gives 0.
      c.a = static_cast<uint8_t>(c.a * (255 - wiped) / 255);
      shownDirt_.set(x, y, c);
    }
  shownDirt_.markDirty({x0, y0, x1 - x0, y1 - y0});
}

void CleanGameManager::BeginWipe() {
  canDraw_ = true;
  setActive(sponge, true);
}

// Finds the spot on the case under the pointer and returns its texture coordinate, or nothing
// without a camera or a hit on kCaseLayer. An active sponge is moved along, lifted 0.004 off the
// surface along the normal.
std::optional<glm::vec2> CleanGameManager::wipeRay() {
  engine::CameraComponent* cam = engine::CameraComponent::main(world());
  if (!cam) return std::nullopt;
  const engine::Ray ray = cam->ScreenPointToRay(world().input().mousePosition());
  auto hit = engine::PhysicsScene::of(world()).Raycast(ray, {kRayLength, 1u << kCaseLayer});
  if (!hit) return std::nullopt;
  if (engine::GameObject* s = sponge.get(); s && s->activeSelf())
    s->transform().setPosition(hit->point() + hit->normal() * 0.004f);
  return hit->textureCoord();
}

void CleanGameManager::update() {
  if (!wipe_ || wipe_->cleanComplete) return;
  const engine::Input& in = world().input();
  // A press over the interface does not count as held, so tapping a button wipes nothing.
  const bool held = in.GetMouseButton(0) && !pointerOverInterface(world(), {});
  wipe_->canDraw = canDraw_;
  // The ray is cast only while held, so the sponge stays at its last spot after the release.
  wipe_->Update(held, in.GetMouseButtonUp(0), held ? wipeRay() : std::nullopt,
                world().time().deltaTime, state().CleanPhoneIndex);
}

void CleanGameManager::OnCleanCompleted() {
  state().GameSelectCount = 1;
  if (caseAni_ctr) caseAni_ctr->ShowBlot(false);
  setActive(sponge, false);
  if (!scene) return;
  scene->showStars();
  if (!cleanOnly()) {
    setActive(gameOverButton, true);  // only ends the wipe; the order goes on
    return;
  }
  // Two delays of 1.0 run one after the other: the stars get the first, the presentation the
  // second, and only then does the button appear.
  scene->after(1.0f, [this] {
    scene->presentation({});
    scene->after(1.0f, [this] { showCleanOnlyEnd(); });
  });
}

void CleanGameManager::showCleanOnlyEnd() {
  scene->tutorialStar();
  scene->setSlide(true);
  scene->setBottomLight(true);
  lightOn_ = true;
  scene->interstitial();
  // Set before the button shows, because GameOver reads it to choose between handing the case over
  // and merely closing the step.
  settles_ = true;
  setActive(gameOverButton, true);
}

void CleanGameManager::GameOver() {
  // The button may be tapped more than once; the end must be reported and handed over a single
  // time.
  if (ended_ || !scene) return;
  ended_ = true;
  if (lightOn_) scene->setBottomLight(false);
  if (cleanOnly())
    scene->reportEnd(state().CleanPhoneIndex);
  else
    scene->click();
  setActive(clean1Ui, false);
  setActive(gameOverButton, false);
  if (!settles_) return;
  scene->setSlide(false);
  scene->handOver(
      {Clean1, static_cast<int>(currentModelKind()), caseId_, state().GameSelectCount, 1});
}

}  // namespace game
