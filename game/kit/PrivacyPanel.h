#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/kit/QxAdParame.h"

namespace game {

// The privacy consent panel. Accepting it is saved ("st_key_privacy_panel"), after which it no
// longer opens at start, only from the privacy widget. Its close event releases whatever waits
// for consent.
class PrivacyPanel : public engine::Component {
 public:
  static constexpr const char* kTemplate = "QxPrefabs/PrivacyPanel";
  static constexpr const char* kSubjectDate = " 生效时间: 2021/11/1";

  float ratio = 1.0f;
  int32_t imgCount = 8;
  float scale = 1.5f;
  std::string subject;  // set in the content; the remote "company" replaces it
  std::string email;
  bool isWidgetClick = false;
  // Child areas (set in the content).
  engine::Ref<engine::GameObject> contentPanel, mainPanel, checkPanel, btnView, subjectView;

  // Opens the panel under "Canvas", replacing an open one; at start (not from the widget) only
  // while consent is not saved, otherwise the close event is signalled at once.
  static void showPrivacyPanel(bool isPrivacyWidgetClick);
  // Runs `callback` once consent is given: at once when it is saved already.
  static void registerPrivacyPanelCloseEvent(std::function<void()> callback);
  static void emitPrivacyEvent();
  static bool accepted();
  static void Reset();  // forgets queued callbacks (tests)

  void start() override;

  // The panel's buttons.
  void BtnOK();
  void linkDesc();
  void BtnCloseContent();
  void BtnCancel();

 private:
  void close();
  void show(const engine::Ref<engine::GameObject>& area, bool on);
};

// Where a widget of `widgetSize` sits in a parent of `parentSize` for the offsets and scale of
// `parame` (offsets from the parent's edges; -1 unset: centred on that axis).
glm::vec2 nodePosition(glm::vec2 parentSize, glm::vec2 widgetSize, const QxAdParame& parame);
// Places `node` under the parameters' parent (or "Canvas") by nodePosition, at their scale.
void setNodeTransform(engine::GameObject& node, const QxAdParame& parame);

}  // namespace game
