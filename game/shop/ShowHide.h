#pragma once

#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

// Shows or hides an editor-set object, or the object of an editor-set component; nothing when the
// content left it unset.
template <class T>
void setShown(const engine::Ref<T>& ref, bool on) {
  if (!ref) return;
  if constexpr (std::is_same_v<T, engine::GameObject>)
    ref->SetActive(on);
  else
    ref->gameObject().SetActive(on);
}

}  // namespace game
