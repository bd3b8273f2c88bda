#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MobanItem;
class SprayPaintTemplate;

// Gates the finger template painter while the films change: drawing pauses as a film is laid on
// or left, the next film and layer come 1.5 s after a finished one, drawing again after 3 s. A
// film whose layer is painted may be peeled; let go once peeled, it makes way for the next.
class moban_Ctr : public engine::Component {
 public:
  static constexpr float kNextFilmAfter = 1.5f, kDrawAgainAfter = 3.0f;

  SprayPaintTemplate* DrawCtr = nullptr;  // editor: the finger painter, with the finger rules
  engine::Ref<MobanItem> mobanitem;       // editor
  int curMobanIndex = 0;

  void start() override;
  void update() override;
  void StartMobanPaint();
  void NextMoban();

 private:
  void setCanDraw(bool on);
  void bindFilm();
  bool layerPainted() const;
};

}  // namespace game
