/*
 * Builds the decoration panel and runs the decoration step on it. The sticker manager fills the
 * three pick lists through its hooks, and a click on a tile broadcasts the item's id on the event
 * the manager gave with the list. `StickerStep` ties panel, manager and marker painter together:
 * `build` comes first, `giveModel` once the model stands in place, then `open` and `close` around
 * the player's work. The lists and the step reach scene objects through `Ref`s, which they test
 * before use.
 */
#include "assets/scenes/StickerPanel.h"

#include <array>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "assets/pages/PageParts.h"
#include "assets/scenes/CraftSceneParts.h"
#include "assets/templates/PaintTargets.h"
#include "assets/templates/ToolTemplates.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/EventCenter.h"
#include "game/modes/CaseAni_ctr.h"
#include "game/modes/ModelKind.h"
#include "game/paint/DecalCtr.h"
#include "game/paint/Draw_Alpha.h"
#include "game/paint/Sticker_Model_Marker_Mgr.h"
#include "game/paint/ToggleSticker.h"

namespace assets {
namespace {

constexpr glm::vec4 kInk{0.45f, 0.25f, 0.40f, 1.0f};
constexpr glm::vec4 kPanel{1.0f, 0.97f, 0.95f, 0.92f};
constexpr glm::vec4 kTabOn{0.98f, 0.55f, 0.70f, 1.0f};
constexpr glm::vec4 kTabOff{0.93f, 0.86f, 0.90f, 1.0f};
constexpr float kItemSide = 190.0f, kItemGap = 20.0f;
// Stickers on a handle: just over its face, grown to look on it as they do on a case.
constexpr float kStickerOverHandle = 0.002f, kHandleStickerGrow = 8.0f;
// The panel's tabs: flat stickers, 3D stickers, marker colours.
constexpr std::array<const char*, 3> kTabs = {"Stickers", "3D", "Marker"};

// A scrolling row of item pictures; a click on one reports its id on the list's event.
class PickList {
 public:
  // The masked view is the fixed window and `Content` the strip that slides sideways behind it.
  // The strip starts with no width; `Fill` gives it one.
  PickList(engine::World& world, engine::GameObject& parent, const std::string& name) {
    engine::RectTransform* view =
        makeElement(world, name, parent, {{0.5f, 0.0f}, {1040.0f, 220.0f}, {0.0f, 20.0f}});
    view->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->vertical = false;
    content_ = makeElement(world, "Content", view->gameObject(),
                           {{0.0f, 0.5f}, {0.0f, kItemSide}, {0.0f, 0.0f}});
    scroll->content = content_.get();
    root_ = &view->gameObject();
  }

  engine::GameObject* root() const { return root_.get(); }

  // Replaces the whole row. Each tile takes 190 plus a gap of 20, after a leading gap: three items
  // end at x = 20 + 3 * 210 = 650, which becomes the strip's width. Null items are skipped and
  // leave no hole.
  void Fill(const game::PaintColorMap& items, game::EventType event) {
    engine::RectTransform* content = content_.get();
    if (!content) return;
    engine::World& world = content->world();
    for (engine::Transform* old : content->transform().children())
      world.Destroy(&old->gameObject());
    float x = kItemGap;
    for (const auto& [id, item] : items) {
      if (!item) continue;
      engine::UiImage* tile =
          makeImage(world, fmt::format("Item{}", id), content->gameObject(),
                    {{0.0f, 0.5f}, glm::vec2(kItemSide), {x, 0.0f}}, "", glm::vec4(1.0f));
      tile->sprite = item->UITexture;
      tile->preserveAspect = true;
      // The click comes long after this loop, so the listener holds its own copy of the id rather
      // than a reference into `items`.
      const int32_t pick = id;
      tile->gameObject().AddComponent<engine::Button>()->onClick.addListener(
          [event, pick] { game::EventCenter::Broadcast(event, pick); }, tile->life());
      x += kItemSide + kItemGap;
    }
    content->sizeDelta.x = x;
    // Back to the start, so that a new list does not open scrolled to where the old one was left.
    content->anchoredPosition.x = 0;
  }

 private:
  engine::Ref<engine::RectTransform> content_;
  engine::Ref<engine::GameObject> root_;
};

}  // namespace

engine::Button* makePictureButton(engine::World& world, const std::string& name,
                                  engine::GameObject& parent, const Place& place,
                                  std::string_view picture, glm::vec4 color,
                                  const std::string& label) {
  engine::UiImage* image = makeImage(world, name, parent, place, picture, color);
  // Callers that draw their own caption, as the tabs do, pass an empty label and get no text
  // object.
  if (!label.empty())
    makeText(world, "Label", image->gameObject(), {{0.5f, 0.0f}, {place.size.x, 60.0f}, {0, -58}},
             label, 40.0f, kInk)
        ->alignment = engine::TextAnchor::MiddleCenter;
  return image->gameObject().AddComponent<engine::Button>();
}

// The sticker step's panel: tabs for the three pick lists, the lists, the undo button.
engine::GameObject* buildStickerPanel(engine::World& world, engine::GameObject& canvas,
                                      game::Draw_Alpha* marker, float bottom) {
  engine::GameObject& panel =
      makeImage(world, "panel_Sticker", canvas, {{0.5f, 0.0f}, {1080.0f, 380.0f}, {0.0f, bottom}},
                "", kPanel)
          ->gameObject();
  panel.SetActive(false);
  auto* stickers = panel.AddComponent<game::Sticker_Model_Marker_Mgr>();
  stickers->markerCtr = marker;
  auto* tabs = panel.AddComponent<game::ToggleSticker>();
  // Shared by the three hooks below, which keep the lists alive after this function returns. The
  // index is the tab's place in `kTabs`: 0 stickers, 1 3D, 2 marker.
  auto lists = std::make_shared<std::array<std::unique_ptr<PickList>, kTabs.size()>>();
  const engine::Ref<game::Sticker_Model_Marker_Mgr> mgr = stickers;
  // What each tab switches the panel to.
  const std::array<void (game::Sticker_Model_Marker_Mgr::*)(bool), kTabs.size()> modes = {
      &game::Sticker_Model_Marker_Mgr::ToStickerlMode, &game::Sticker_Model_Marker_Mgr::ToModelMode,
      &game::Sticker_Model_Marker_Mgr::ToMarkerMode};
  for (size_t i = 0; i < kTabs.size(); ++i) {
    // Tabs stand at -380, -130 and 120; at 230 wide they leave 20 between them.
    const float x = -380.0f + static_cast<float>(i) * 250.0f;
    engine::Button* tab = makePictureButton(world, kTabs[i], panel,
                                            {{0.5f, 1.0f}, {230, 90}, {x, -20}}, "", kTabOff, "");
    engine::GameObject& t = tab->gameObject();
    makeStretched(world, "On", t)->gameObject().AddComponent<engine::UiImage>()->color = kTabOn;
    makeStretched(world, "Off", t)->gameObject().AddComponent<engine::UiImage>()->color = kTabOff;
    makeText(world, "Name", t, {{0.5f, 0.5f}, {230, 90}, {0, 0}}, kTabs[i], 40.0f, kInk)
        ->alignment = engine::TextAnchor::MiddleCenter;
    (*lists)[i] = std::make_unique<PickList>(world, panel, fmt::format("{}List", kTabs[i]));
    // Tab and list are pushed in the same turn, so index i means the same pair in both vectors.
    // `Select(0)` and `Select(2)` elsewhere count on this order.
    tabs->toggles.push_back(&t);
    tabs->stickers.push_back((*lists)[i]->root());
    tab->onClick.addListener(
        [mgr, mode = modes[i]] {
          if (mgr) (mgr.get()->*mode)(true);
        },
        tab->life());
  }
  stickers->hooks.fillStickerList = [lists](const game::PaintColorMap& m, game::EventType e) {
    (*lists)[0]->Fill(m, e);
  };
  stickers->hooks.fillSticker3DList = [lists](const game::PaintColorMap& m, game::EventType e) {
    (*lists)[1]->Fill(m, e);
  };
  stickers->hooks.fillMarkList = [lists](const game::PaintColorMap& m, game::EventType e) {
    (*lists)[2]->Fill(m, e);
  };
  engine::Button* undo =
      makePictureButton(world, "Undo", panel, {{0.5f, 1.0f}, {100, 100}, {440, -15}},
                        "Texture/UI/Icon/Undo", glm::vec4(1.0f), "");
  stickers->unDoButton = &undo->gameObject();
  return &panel;
}

// The component comes first because the painter needs its hooks; the painter then passes into the
// component's ownership. The returned pointer is a plain one, good for as long as that component
// keeps the painter.
game::Draw_Alpha* addMarker(engine::GameObject& host) {
  auto* component = host.AddComponent<game::Draw_AlphaComponent>();
  component->penTemplate = kMarkPenPath;
  // Static, because the painter gets bare pointers: these handles keep both pictures loaded for
  // the rest of the run.
  static const auto clear = engine::resources().texture("Texture/Case/BlackAlpha");
  static const auto brush = engine::resources().texture("Texture/Brush/Marker");
  auto marker = std::make_unique<game::Draw_Alpha>(
      game::Draw_Alpha::Textures{&paintTargets().marks, clear.get(), brush.get()},
      component->gameHooks());
  marker->canDraw = false;
  // Taken before the move below, which leaves `marker` empty.
  game::Draw_Alpha* kept = marker.get();
  component->Own(std::move(marker));
  return kept;
}

// Takes the highest of the eight corners of the mesh's bounding box, each turned into world space
// first, since a rotated model may have any corner on top. The answer holds for the pose at the
// time of the call, and for a tilted model it can lie above the mesh itself.
std::optional<float> handleTop(const game::CaseAni_ctr* stage) {
  const engine::MeshRenderer* mesh = stage ? stage->mesh.get() : nullptr;
  if (game::currentModelKind() != game::ModelKind::Handle || !mesh || !mesh->mesh)
    return std::nullopt;
  const engine::Bounds b = mesh->mesh->bounds();
  float top = -std::numeric_limits<float>::infinity();
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of `corner` choose max or min per axis: corner 5 is binary 101, so max x, min
    // y, max z.
    const glm::vec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                      corner & 4 ? b.max.z : b.min.z};
    top = std::max(top, mesh->transform().TransformPoint(p).y);
  }
  return top;
}

// The marker must exist before the panel, whose manager is handed the pointer while it is being
// built.
void StickerStep::build(engine::World& world, engine::GameObject& canvas, engine::GameObject& host,
                        float bottom, std::function<void()> onOk) {
  marker_ = addMarker(host);
  engine::GameObject* panel = buildStickerPanel(world, canvas, marker_, bottom);
  panel_ = panel;
  stickers_ = panel->GetComponent<game::Sticker_Model_Marker_Mgr>();
  ok_ = makeButton(world, "Button_ok", *panel, {{0.5f, 1.0f}, {150.0f, 90.0f}, {290, -20}}, "OK",
                   std::move(onOk));
}

// Call it when the model is in its working pose, since the face of a handle is measured from where
// the mesh is now. For other models the manager's handle settings are left untouched.
void StickerStep::giveModel(engine::GameObject& model, const game::CaseAni_ctr* stage) {
  game::Sticker_Model_Marker_Mgr* mgr = stickers_.get();
  if (!mgr) return;
  mgr->phoneCase = &model;
  if (const std::optional<float> top = handleTop(stage)) {
    const glm::vec3 centre =
        stage->mesh->transform().TransformPoint(stage->mesh->mesh->bounds().center());
    // Measured in world space, stored in the model's own space, so the point stays on the handle
    // when the model moves. With the top at 1.400 the face lies at 1.402, above the middle of the
    // bounding box.
    mgr->handleFace =
        model.transform().InverseTransformPoint({centre.x, *top + kStickerOverHandle, centre.z});
    mgr->handleStickerGrow = kHandleStickerGrow;
  }
}

void StickerStep::open() {
  game::Sticker_Model_Marker_Mgr* mgr = stickers_.get();
  if (!mgr) return;
  // The manager's mode and the highlighted tab are separate state; both are set so that they
  // agree.
  mgr->ToStickerlMode(true);
  if (auto* tabs = mgr->GetComponent<game::ToggleSticker>()) tabs->Select(0);
}

void StickerStep::close(const std::string& label) {
  if (game::Sticker_Model_Marker_Mgr* mgr = stickers_.get()) {
    mgr->curMode = game::Sticker_Model_Marker_Mgr::Mode::stop;
    if (game::DecalCtr* current = mgr->cur_sticker.get()) current->CloseCanvas();
    // The braces copy both lists of `Ref`s, so the loop walks the copies. Stickers already gone or
    // about to be destroyed are not logged.
    for (const auto& list : {mgr->stickerList, mgr->sticker3DList})
      for (const engine::Ref<engine::GameObject>& o : list)
        if (engine::GameObject* sticker = o.get(); sticker && !sticker->pendingDestroy())
          engine::logInfo("{}: sticker {} on the case", label, sticker->name());
  }
  // Outside the manager's test, so the marker is switched off even when the panel has gone.
  if (marker_) {
    marker_->canDraw = false;
    marker_->ShowMark(false);
  }
}

}  // namespace assets
