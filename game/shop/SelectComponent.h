#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/ModelReadInfo.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventType.h"

namespace game {

class SelectItemUi;

// A horizontal selection list of a craft scene, filled by the mode manager from a catalog; a tap
// on an item broadcasts the list's event with the item's key.
class SelectComponent : public engine::Component {
 public:
  // The picture of a colour item whose record has none.
  static constexpr const char* kPlaceholderPicture = "Texture/UI/Phone/sjk_11";
  static constexpr int kHintedItem = 2;  // the tutorial hand points at the third item

  std::string casePrefab;  // editor: one item, carrying a SelectItemUi
  EventType currentType = EventType::SelectColor;
  std::vector<int32_t> idList;
  glm::vec3 showPosition{0.0f};
  std::vector<engine::Ref<engine::GameObject>> selectList;  // the colour lists' items

  void onEnable() override;
  void onDisable() override;

  void SelectListStart(const GameModelMap& models, EventType type);
  void SelectListPropsStart(const PaintColorMap& colors, EventType type);
  // The cores of a handle, framed by the back picture of handle model `handle` (the staged one).
  void SelectListStartHandleCore(int32_t handle, const std::vector<GameModelRef>& cores,
                                 EventType type);

 private:
  // A new item at list position p, or nullptr when the template makes none.
  SelectItemUi* addItem(int32_t p);
  void notePosition(int32_t p, const SelectItemUi& item);
};

}  // namespace game
