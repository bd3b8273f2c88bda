#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/content/ReadInfo.h"
#include "game/core/EventType.h"

namespace game {

class DecalCtr;
class Draw_Alpha;
class ModelCtr;

// Where a placed sticker sits on the model, in the model's own space.
struct AttachPlace {
  glm::vec3 localPosition{0.0f};
  bool usedSticker3D = false;  // the 3D-sticker depth was taken (it is taken once)
};
// modeIndex: 0 phone case, 1 flat case, 2 handle.
AttachPlace attachPlace(int modeIndex, bool haveShell, bool isSticker3D);
// A 3D sticker on a flat case, after attaching.
glm::vec3 flatSticker3DPlace(bool haveShell);

// The sticker step's controller on the sticker panel: fills the three pick lists, creates a
// sticker for every pick, switches between placing stickers and drawing with the marker, and
// takes everything of the step away on the undo button.
class Sticker_Model_Marker_Mgr : public engine::Component {
 public:
  enum class Mode { stop = 0, stickerModel = 1, marker = 2 };
  static constexpr int kHandleStickers = 6;

  // What the panel asks of the rest of the game; empty hooks do nothing.
  struct Hooks {
    // A pick list filled with a dictionary; picks come back as the event.
    std::function<void(const PaintColorMap&, EventType)> fillStickerList, fillSticker3DList,
        fillMarkList;
    std::function<void()> playClick;
    std::function<void()> reReadRecommendations;
    std::function<std::vector<std::shared_ptr<const engine::Image>>()> handlePictures;
    std::function<void(int state, int id)> reportRevocation;
  };

  static Sticker_Model_Marker_Mgr* Instance() { return instance_.get(); }

  Hooks hooks = gameHooks();
  PaintColorMap StickerDic, Sticker3DDic;
  engine::Ref<DecalCtr> cur_sticker;
  Draw_Alpha* markerCtr = nullptr;
  Mode curMode = Mode::stickerModel;
  engine::Ref<engine::GameObject> phoneCase;
  engine::Ref<engine::GameObject> stickerModel;  // the 3D-sticker tab
  engine::Ref<engine::GameObject> markObject;    // hidden when the model wears a shell
  bool haveShell = false;
  engine::Ref<engine::GameObject> unDoButton;  // its button's clicks undo the step
  std::vector<engine::Ref<engine::GameObject>> stickerList, sticker3DList;
  bool isSticker3D = false;
  bool isSelect = false;
  std::vector<engine::Sprite> oldUITextures;
  // A handle whose template shows it scaled up: where on it stickers go, in its own space, and
  // how much their handle scale and size limits grow there. Without it a handle takes the fixed
  // handle place.
  std::optional<glm::vec3> handleFace;
  float handleStickerGrow = 1.0f;

  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

  void ChooseSticker(int i);
  void Choose3dModel(int i);
  void ChooseMarker(int i);
  void ToStickerlMode(bool on);
  void ToModelMode(bool on);
  void ToMarkerMode(bool on);
  void UnDoClick();
  void SwitchMark();
  void ClearAll();

  // A flat sticker becomes the current one: the previous one closes its handles.
  void MakeCurrent(DecalCtr& sticker);
  // The keys of the stickers that take their list picture (on a handle, the handle pictures):
  // those from the dictionary's first key up to five above it that exist.
  std::vector<int> handleStickerKeys() const;

  static Hooks gameHooks();
  // A placed sticker taken away: its recommendation revoked through the scene's panel (or the
  // game's recommendations when there is none).
  static void Revoke(int state, int id);

 private:
  void countSelection();
  void countHammer();
  engine::GameObject* createAttached(const PaintColor& entry);
  void restoreHandlePictures();
  bool isHandle() const;
  std::vector<std::shared_ptr<const engine::Image>> handlePictures_;  // shown while the panel lives
  inline static engine::Ref<Sticker_Model_Marker_Mgr> instance_;
};

}  // namespace game
