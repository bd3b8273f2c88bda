/*
 * Closes a finished craft level. HandOver marks the game state, straightens the piece, starts the
 * album photo, freezes a copy into GameController::GameModel and then destroys the original, in
 * that order because photo and copy both need it. An auction order goes on to the auction scene;
 * another order swaps the craft canvases for the settlement page, which gets its stars and coins.
 * The copy and IsShowCase stay in the GameController for the shop scene to read.
 */
#include "game/shop/GameOver.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameController.h"
#include "game/core/PagesEnum.h"
#include "game/core/SaveListClass.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/StateEnum.h"
#include "game/core/UIController.h"
#include "game/paint/PhotoCamera.h"
#include "game/shop/SettlementCanvas.h"
#include "game/shop/ShopSound.h"

namespace game {
namespace {

constexpr float kPhoneFieldOfView = 48.0f;

// The craft interface: root canvases named "Canvas" that are no page.
std::vector<engine::GameObject*> craftCanvases(engine::World& world) {
  std::vector<engine::GameObject*> out;
  for (engine::Canvas* c : world.FindObjectsOfType<engine::Canvas>()) {
    engine::GameObject& o = c->gameObject();
    bool page = false;
    for (int i = 0; i < kPageCount; ++i)
      page = page || o.tag() == PagesEnumName(*PagesEnumFromInt(i));
    if (c->isRoot() && o.name() == "Canvas" && !page) out.push_back(&o);
  }
  return out;
}

void photograph(engine::World& world, const engine::GameObject* piece) {
  engine::CameraComponent* main = engine::CameraComponent::main(world);
  if (!main) {
    engine::logError("GameOver: no main camera to take the album photo with");
    return;
  }
  auto* camera = main->GetComponent<PhotoCamera>();
  if (!camera) camera = main->gameObject().AddComponent<PhotoCamera>();
  camera->StartPhoto(piece);
}

// The frozen copy the next scenes show, hidden and kept across scene loads; replaces one that
// nobody collected.
void keepCopy(engine::World& world, engine::GameObject& piece) {
  GameController& gc = *GameController::Instance();
  if (engine::GameObject* old = gc.GameModel.get()) world.Destroy(old);
  engine::GameObject* copy = engine::FrozenModel::freeze(piece)->makeView(world);
  copy->transform().setPosition(piece.transform().position());
  copy->SetActive(false);
  world.DontDestroyOnLoad(copy);
  gc.GameModel = copy;
}

}  // namespace

int32_t SettlementStars(int32_t gameSelectCount, int32_t allSelectCount, int32_t plays) {
  // Also keeps the division below away from an offer of zero.
  if (plays < 2 || allSelectCount <= 0) return 3;
  const float share =
      static_cast<float>(std::max(gameSelectCount, 0)) / static_cast<float>(allSelectCount) * 3.0f;
  // 1 choice of 2 gives 1.5 and rounds to 2 stars; 3 of 2 gives 4.5, rounds to 4 and is clamped to
  // 3.
  const float stars = std::nearbyint(share);  // the default rounding: halves to even
  return static_cast<int32_t>(std::clamp(stars, 0.0f, 3.0f));
}

void GameOver::HandOver(engine::GameObject* piece, const LevelResult& r) {
  engine::logInfo("Level finished: mode {} kind {} model {}, {} of {} choices", r.gameEnum,
                  r.modelKind, r.caseId, r.gameSelectCount, r.allSelectCount);
  // Refuses a repeat of the same piece. A null piece is not stopped here: it goes on to the
  // auction or the settlement without a frozen copy.
  if (piece && piece == last_.get()) {
    engine::logWarn("GameOver: this piece was handed over already");
    return;
  }
  last_ = piece;
  engine::World& world = *engine::World::current();
  GameController& gc = *GameController::Instance();
  gc.CurState = StateGameOver;
  gc.IsGameFirst = true;
  gc.GameFirst = 1;
  SaveListClass::SaveInt("GameFirst", 1);
  playShopSound(SoundEnum::Click);

  // Reset before the photo and the freeze, which both take the piece as it stands.
  if (piece) piece->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  photograph(world, piece);
  if (piece) {
    keepCopy(world, *piece);
    piece->SetActive(false);
    world.Destroy(piece);
  } else {
    engine::logWarn("GameOver: no piece to keep for the shop");
  }
  // An auction leaves by loading its scene, so the customer count, the craft canvases and
  // IsShowCase are not touched on this path.
  if (gc.CurDayLevelInfos.CurLevelInfos.IsAuction == 1) {
    gc.LoadTargetScene(Auction);
    return;
  }
  if (gc.ModeIndex == 0)
    if (engine::CameraComponent* main = engine::CameraComponent::main(world))
      main->fieldOfView = kPhoneFieldOfView;
  const std::vector<engine::GameObject*> canvases = craftCanvases(world);
  if (canvases.empty()) {
    engine::logError("GameOver: no craft interface in the scene; no settlement opens");
    return;
  }
  ++gc.PreDayClientCount;
  // Gone before the settlement page opens; canvases tagged as pages were left out of the list and
  // survive.
  for (engine::GameObject* c : canvases) world.Destroy(c);
  engine::GameObject* page = UIController::Instance()->EjectPages(PagesEnum::SettlementCanvas);
  auto* settlement = page ? page->GetComponentInChildren<SettlementCanvas>(true) : nullptr;
  if (!settlement) {
    engine::logError("GameOver: the settlement page is missing; back to the shop");
    gc.LoadTargetScene(MainScene);
    return;
  }
  // Two stars pay 2 * 20 + 100 = 140 coins, three pay 160.
  const int32_t stars =
      SettlementStars(r.gameSelectCount, r.allSelectCount, gc.JudgeFirstPlay(r.gameEnum));
  settlement->SettlementCanvasStart(SettlementMoney(stars), stars);
  // Set last, so a missing settlement page leaves it as it was. HomePageCaseShow reads it to stand
  // the copy on the counter.
  gc.IsShowCase = true;
}

}  // namespace game
