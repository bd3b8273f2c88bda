/*
 * Controls a marker pen: it creates the pen on demand, sets its colour, switches the tip's
 * collider with the finger and clears the mark layer. The controller does not stamp in the code
 * here; it hands ink and colour id to the tip. Draw_AlphaComponent drives it from the scene,
 * passing on input and the clear event, and its gameHooks() supplies the pen and mode. Pen calls
 * do nothing until CreateMark() has produced a pen.
 */
#include "game/paint/Draw_Alpha.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "game/core/EventCenter.h"
#include "game/core/StateEnum.h"
#include "game/paint/HandToolInput.h"
#include "game/paint/JiaoShuiComponent.h"
#include "game/paint/PaintGameLinks.h"

namespace game {

namespace {
constexpr int kHandleModel = 2;
}  // namespace

Draw_Alpha* Draw_Alpha::instance_ = nullptr;

Draw_Alpha::Draw_Alpha(const Textures& textures, Hooks hooks)
    : t_(textures), hooks_(std::move(hooks)), brush_(textures.base_brushTexture) {
  if (instance_) engine::logWarn("a second marker controller replaces the scene's Instance");
  instance_ = this;
  // The message names the first absent texture in the order rt1, BlackAlphaTexture, brush.
  if (!t_.rt1 || !t_.BlackAlphaTexture || !t_.base_brushTexture)
    engine::logError("marker controller lacks {}: it draws nothing",
                     !t_.rt1 ? "rt1" : (!t_.BlackAlphaTexture ? "BlackAlphaTexture" : "a brush"));
  clearLayer();
}

Draw_Alpha::~Draw_Alpha() {
  // If a second controller has taken over, destroying the first must leave the second registered.
  if (instance_ == this) instance_ = nullptr;
}

void Draw_Alpha::clearLayer() {
  if (t_.rt1 && t_.BlackAlphaTexture) copyOver(*t_.BlackAlphaTexture, *t_.rt1);
}

void Draw_Alpha::Update(bool held, bool released, bool pointerOverUI) {
  if (!canDraw) return;
  MarkDraw* tip = pen_.markDrawScript;
  if (held && !pointerOverUI && tip) {
    // Repeated on each held frame, before the collider is on, so that the tip has the current ink
    // and colour id when it starts touching.
    tip->InitCollider(ink(), curMarkId);
    tip->SwitchCollider(true);
  }
  // Not tied to pointerOverUI: a finger lifted over the interface must still switch the collider
  // off.
  if (released && tip) tip->SwitchCollider(false);
}

// A missing id changes neither the tint nor the pen's look.
void Draw_Alpha::SetBrushColor(int i) {
  curMarkId = i;
  const PaintColorRef* entry = MarkColorDic.find(i);
  // Two separate cases: the id is not in the dictionary, or its entry holds an empty reference.
  if (!entry || !*entry) {
    engine::logWarn("marker colour {} is not in the marker colours; the pen stays as it is", i);
    return;
  }
  tint_ = (*entry)->OriginColor;
  if (pen_.markPenScript) pen_.markPenScript->ReplaceMaterial((*entry)->MaterialTexture);
}

void Draw_Alpha::SetBrushColor(const Rgba& color) {
  brush_color = color;
  tint_ = color;
}

void Draw_Alpha::CreateMark() {
  // Either script is enough to count as an existing pen, which is shown again instead of creating
  // another.
  if (pen_.markPenScript || pen_.markDrawScript) {
    ShowMark(true);
    return;
  }
  if (!hooks_.createPen) {
    engine::logWarn("marker controller: no pen template to create the pen from");
    return;
  }
  // Without a modeIndex hook the pen is created with no raise.
  const bool handle = hooks_.modeIndex && hooks_.modeIndex() == kHandleModel;
  pen_ = hooks_.createPen(handle ? kHandleRaise : 0.0f);
}

void Draw_Alpha::ShowMark(bool isShow) {
  if ((pen_.markPenScript || pen_.markDrawScript) && hooks_.showPen) hooks_.showPen(isShow);
}

void Draw_Alpha::ClearMark() {
  if (hooks_.reportClearRevocation) hooks_.reportClearRevocation();
  clearLayer();
}

void Draw_AlphaComponent::Bind(Draw_Alpha& marker) {
  // The listener is added on the first Bind alone. It reads marker_ when the event fires, so a
  // later Bind redirects it without registering a second one, which would clear and report twice.
  if (!marker_) {
    EventCenter::AddListener(EventType::ClearMark, life(), CallBack<>([this] {
                               if (marker_) marker_->ClearMark();
                             }));
  }
  // A plain pointer is kept, so the bound controller must outlive its use here.
  marker_ = &marker;
}

void Draw_AlphaComponent::start() {
  if (marker_) marker_->Start();
}

void Draw_AlphaComponent::update() {
  if (!marker_) return;
  const engine::Input& in = world().input();
  marker_->Update(in.GetMouseButton(0), in.GetMouseButtonUp(0),
                  pointerOverInterface(world(), pointerOverUI));
}

void Draw_AlphaComponent::onDisable() {
  if (marker_) marker_->OnDisable();
}

// createPen and showPen capture this component, so the returned hooks must not be called after it
// is gone.
Draw_Alpha::Hooks Draw_AlphaComponent::gameHooks() {
  Draw_Alpha::Hooks hooks;
  hooks.reportClearRevocation = [] { reportRevocation(StateMark, 0); };
  hooks.modeIndex = modeIndex;
  hooks.createPen = [this](float raise) -> Draw_Alpha::Pen {
    engine::GameObject* pen = penTemplate.empty() ? nullptr : world().Instantiate(penTemplate);
    if (!pen) {
      engine::logWarn("marker controller: the pen template '{}' made nothing", penTemplate);
      return {};
    }
    // Remembered so that showPen can reach the object later; showPen checks it again before use.
    penObject_ = pen;
    pen->transform().setPosition(pen->transform().position() + glm::vec3(0, raise, 0));
    Draw_Alpha::Pen out;
    if (auto* hand = pen->GetComponent<JiaoShuiComponent>()) {
      // The pen follows the finger at the depth it was raised to, not the template's.
      if (hand->tool()) startHandTool(*hand->tool(), *pen);
      out.markPenScript = hand->tool();
    }
    // The tip is looked up by position, so the order of the template's children matters: it must
    // be the second child. A missing tip is logged, and the pen is still returned with what was
    // found.
    engine::Transform* tipObject = pen->transform().GetChild(1);
    if (auto* tip = tipObject ? tipObject->gameObject().GetComponent<MarkDrawComponent>() : nullptr)
      out.markDrawScript = tip->tip();
    if (!out.markDrawScript)
      engine::logWarn("marker pen '{}' has no pen tip on child 1", pen->name());
    return out;
  };
  hooks.showPen = [this](bool show) {
    if (engine::GameObject* pen = penObject_.get()) pen->SetActive(show);
  };
  return hooks;
}

}  // namespace game
