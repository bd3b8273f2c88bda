/*
 * Puts one film picture and the paint surface of the same index into the film material, and hands
 * the template material its whole list of films once at the start. moban_Ctr asks OnLastFilm
 * before it schedules NextTiezhi.
 */
#include "game/modes/moban/MobanItem.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "game/paint/Tiezhi_Drag.h"

namespace game {

void MobanItem::start() {
  index = 0;
  ChangeFanShuRTandMoban(0);
  if (!moban_mat) return;
  for (size_t i = 0; i < list_mobanT.size(); ++i)
    moban_mat->properties.setTexture("mobanT" + std::to_string(i), list_mobanT[i]);
}

void MobanItem::ChangeFanShuRTandMoban(int i) {
  // The shorter list sets the range: with 4 films and 3 surfaces, film 3 is refused.
  if (i < 0 || i >= static_cast<int>(list_mobanT.size()) || i >= static_cast<int>(list_rt.size())) {
    engine::logWarn("MobanItem: no film {} among {} films and {} surfaces", i, list_mobanT.size(),
                    list_rt.size());
    return;
  }
  if (tiezhi_Drag) tiezhi_Drag->InAni();
  if (onFilm) onFilm(i);
  if (!fanshu_mat) return;
  fanshu_mat->properties.setTexture("_RT_paint", list_rt[i]);
  fanshu_mat->properties.setTexture("_mobanT", list_mobanT[i]);
}

void MobanItem::NextTiezhi() {
  ++index;
  ChangeFanShuRTandMoban(index);
}

}  // namespace game
