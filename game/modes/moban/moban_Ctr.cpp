/*
 * Ties the film's peeling to the painter's progress. update lets a film be dragged once its layer
 * is full, and the two callbacks given to the film decide when it counts as done and start the
 * change to the next.
 */
#include "game/modes/moban/moban_Ctr.h"

#include "engine/scene/World.h"
#include "game/modes/moban/MobanItem.h"
#include "game/paint/SprayPaintTemplate.h"
#include "game/paint/Tiezhi_Drag.h"

namespace game {

void moban_Ctr::start() {
  bindFilm();
}

void moban_Ctr::bindFilm() {
  Tiezhi_Drag* film = mobanitem ? mobanitem->tiezhi_Drag.get() : nullptr;
  if (!film) return;
  // The release that finishes the paint must not swap the film before it could be peeled.
  film->layerDone = [this, film] { return film->dragOver && layerPainted(); };
  film->nextFilm = [this] { NextMoban(); };
}

// A paused painter never counts as finished, so no film is released during a change.
bool moban_Ctr::layerPainted() const {
  return DrawCtr && DrawCtr->canDraw && DrawCtr->paintPercent >= 100;
}

void moban_Ctr::update() {
  Tiezhi_Drag* film = mobanitem ? mobanitem->tiezhi_Drag.get() : nullptr;
  if (film && !film->canDrag && !film->dragOver && layerPainted()) film->canDrag = true;
}

void moban_Ctr::setCanDraw(bool on) {
  if (DrawCtr) DrawCtr->canDraw = on;
}

void moban_Ctr::StartMobanPaint() {
  bindFilm();
  setCanDraw(false);
  world().after(life(), kNextFilmAfter, [this] { setCanDraw(true); });
}

void moban_Ctr::NextMoban() {
  setCanDraw(false);
  if (!mobanitem || mobanitem->OnLastFilm()) return;
  world().after(life(), kNextFilmAfter, [this] {
    if (mobanitem) mobanitem->NextTiezhi();
    if (DrawCtr) {
      ++DrawCtr->curRTIndex;
      // This must come before drawing resumes at 3 seconds, or the old 100 percent would free the
      // new film at once.
      DrawCtr->paintPercent = 0;  // the new layer is measured afresh
    }
  });
  world().after(life(), kDrawAgainAfter, [this] { setCanDraw(true); });
}

}  // namespace game
