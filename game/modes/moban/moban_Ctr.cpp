#include "game/modes/moban/moban_Ctr.h"

#include "engine/scene/World.h"
#include "game/modes/moban/MobanItem.h"
#include "game/paint/SprayPaintTemplate.h"
#include "game/paint/Tiezhi_Drag.h"

namespace game {

void moban_Ctr::start() {
  Tiezhi_Drag* film = mobanitem ? mobanitem->tiezhi_Drag.get() : nullptr;
  if (!film) return;
  film->layerDone = [this] { return DrawCtr && DrawCtr->canDraw && DrawCtr->paintPercent >= 100; };
  film->nextFilm = [this] { NextMoban(); };
}

void moban_Ctr::setCanDraw(bool on) {
  if (DrawCtr) DrawCtr->canDraw = on;
}

void moban_Ctr::StartMobanPaint() {
  setCanDraw(false);
  world().after(life(), kNextFilmAfter, [this] { setCanDraw(true); });
}

void moban_Ctr::NextMoban() {
  setCanDraw(false);
  if (!mobanitem || mobanitem->OnLastFilm()) return;
  world().after(life(), kNextFilmAfter, [this] {
    if (mobanitem) mobanitem->NextTiezhi();
    if (DrawCtr) ++DrawCtr->curRTIndex;
  });
  world().after(life(), kDrawAgainAfter, [this] { setCanDraw(true); });
}

}  // namespace game
