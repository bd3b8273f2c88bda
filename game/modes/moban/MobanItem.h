#pragma once

#include <functional>
#include <vector>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Tiezhi_Drag;

// The template object: its materials show the current film and the paint surface behind it;
// each film comes in over the case.
class MobanItem : public engine::Component {
 public:
  std::vector<engine::Image*> list_mobanT;       // editor: film pictures
  std::vector<engine::Image*> list_rt;           // editor: one paint surface per film
  engine::Ref<engine::MeshRenderer> moban_mat;   // editor
  engine::Ref<engine::MeshRenderer> fanshu_mat;  // editor
  engine::Ref<Tiezhi_Drag> tiezhi_Drag;          // editor: the film
  int index = 0;
  // Set by the scene: film i is shown, for its look.
  std::function<void(int)> onFilm;

  void start() override;
  void ChangeFanShuRTandMoban(int i);
  void NextTiezhi();
  bool OnLastFilm() const { return index + 1 >= static_cast<int>(list_mobanT.size()); }
};

}  // namespace game
