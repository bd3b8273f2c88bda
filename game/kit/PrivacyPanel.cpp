/*
 * Runs the privacy consent panel, holds callbacks until consent is given, and places widgets by
 * their edge offsets. showPrivacyPanel either signals the close event at once or creates the
 * panel, whose start() picks the first page from isWidgetClick. Accepting closes the panel, saves
 * the consent and signals, which runs the queued callbacks. The queue and the reference to the
 * open panel are static, shared by the static methods rather than owned by a panel. nodePosition
 * and setNodeTransform work apart from the panel, on QxAdParame.
 */
#include "game/kit/PrivacyPanel.h"

#include <utility>

#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

std::vector<std::function<void()>>& closeEvents() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

engine::Ref<PrivacyPanel>& openPanel() {
  static engine::Ref<PrivacyPanel> panel;
  return panel;
}

engine::Transform* canvasTransform(engine::World& world) {
  engine::GameObject* canvas = world.Find("Canvas");
  return canvas ? &canvas->transform() : nullptr;
}

// Falls back to the screen size when there is no object or it has no RectTransform, so a missing
// parent is treated as the full screen.
glm::vec2 sizeOf(const engine::GameObject* o) {
  auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->rect().size : glm::vec2(engine::Screen::size());
}

}  // namespace

bool PrivacyPanel::accepted() {
  return QXLocalStorage::getIntItem(SaveKeys::st_key_privacy_panel) > 0;
}

void PrivacyPanel::Reset() {
  closeEvents().clear();
  openPanel() = {};
}

void PrivacyPanel::showPrivacyPanel(bool isPrivacyWidgetClick) {
  if (accepted() && !isPrivacyWidgetClick) return emitPrivacyEvent();
  engine::World* world = engine::World::current();
  if (!world) return;
  // The old panel goes first, so that two panels are not open on top of each other.
  if (PrivacyPanel* old = openPanel().get()) world->Destroy(&old->gameObject());
  engine::GameObject* root = world->Instantiate(kTemplate);  // a canvas of its own, above the pages
  PrivacyPanel* panel = root ? root->GetComponent<PrivacyPanel>() : nullptr;
  if (!panel) {
    QxUtils::showLog("隐私协议弹窗预制体不存在！", QxLogType::Error);
    // The template was created but lacks the component, so its object is removed rather than left
    // on screen with nothing to drive it.
    if (root) world->Destroy(root);
    return;
  }
  root->transform().setLocalScale(glm::vec3(1.0f));
  root->transform().setLocalPosition(glm::vec3(0.0f));
  // start() reads this flag to choose the first page, so it has to be set before start() runs.
  panel->isWidgetClick = isPrivacyWidgetClick;
  openPanel() = panel;
}

void PrivacyPanel::registerPrivacyPanelCloseEvent(std::function<void()> callback) {
  if (accepted()) return callback();
  closeEvents().push_back(std::move(callback));
}

// The queue is emptied before the first callback runs, so a queued callback runs for one signal
// and has to register again for another.
void PrivacyPanel::emitPrivacyEvent() {
  QxUtils::showLog("隐私弹窗关闭！ ");
  // Callbacks may register more; those wait for the next signal.
  for (auto& callback : std::exchange(closeEvents(), {}))
    if (callback) callback();
}

void PrivacyPanel::start() {
  // Sizes the panel from the screen width. Landscape: 1920 wide gives 0.75 and 1280 gives 0.5.
  // Portrait or square: 1080 gives 1.0, while 720 gives 0.667 and is raised to about 0.867 to keep
  // the text from shrinking too far.
  const float width = static_cast<float>(engine::Screen::width);
  if (engine::Screen::width > engine::Screen::height) {
    imgCount = 5;
    ratio = width / 1920.0f * 0.75f;
    scale = 1.2f;
  } else {
    ratio = width / 1080.0f;
    if (ratio < 1.0f) ratio += 0.2f;
  }
  for (const auto* area : {&mainPanel, &checkPanel})
    if (*area) (*area)->transform().setLocalScale(glm::vec3(ratio));
  // Each field is replaced only when the remote value is a string; a missing key or another type
  // keeps the text set in the content.
  if (QxUtils::checkConfigHashKey("company")) {
    const auto company = QxUtils::configJsonData["company"];
    if (company.is_object() && company.value("subject", nlohmann::json()).is_string())
      subject = company["subject"].get<std::string>() + kSubjectDate;
    if (company.is_object() && company.value("contact", nlohmann::json()).is_string())
      email = company["contact"].get<std::string>();
  }
  // From the widget the panel opens straight on the full text; at start it opens on the consent
  // page with its view button.
  show(checkPanel, false);
  show(contentPanel, isWidgetClick);
  show(mainPanel, !isWidgetClick);
  show(btnView, !isWidgetClick);
}

void PrivacyPanel::show(const engine::Ref<engine::GameObject>& area, bool on) {
  if (area) area->SetActive(on);
}

void PrivacyPanel::close() {
  world().Destroy(&gameObject());
}

// Consent is saved before the signal, so a callback that registers another one finds accepted()
// true and has it run at once. After close() only static functions are used, no member of the
// panel being destroyed.
void PrivacyPanel::BtnOK() {
  close();
  QXLocalStorage::setIntItem(SaveKeys::st_key_privacy_panel.name, 1);
  emitPrivacyEvent();
}

void PrivacyPanel::linkDesc() {
  show(contentPanel, true);
}

// Opened from the widget, the text is the whole panel, so closing it ends the panel without saving
// consent or signalling. Otherwise it leads back to the consent page.
void PrivacyPanel::BtnCloseContent() {
  if (isWidgetClick) return close();
  show(contentPanel, false);
  show(mainPanel, true);
}

void PrivacyPanel::BtnCancel() {
  // A second refusal leaves the game: there is no play without consent.
  if (checkPanel && checkPanel->activeSelf()) {
    if (QxUtils::qxTool) QxUtils::qxTool->exitGame();
    return;
  }
  show(mainPanel, false);
  show(contentPanel, false);
  show(checkPanel, true);
}

// Works from the parent's centre with y upwards. A 200x100 widget at scale 1 in a 1080x1920 parent
// with left 10 and top 20 lands at x = 10 + 100 - 540 = -430 and y = 960 - 50 - 20 = 890. When
// both offsets of an axis are set, top wins over bottom and left over right; zero counts as set.
glm::vec2 nodePosition(glm::vec2 parentSize, glm::vec2 widgetSize, const QxAdParame& p) {
  const glm::vec2 half = parentSize / 2.0f;
  const glm::vec2 scaled = widgetSize * p.scale / 2.0f;
  float y = 0.0f;
  if (p.top >= 0)
    y = half.y - scaled.y - p.top;
  else if (p.bottom >= 0)
    y = -(half.y - scaled.y - p.bottom);
  float x = 0.0f;
  if (p.left >= 0)
    x = p.left + scaled.x - half.x;
  else if (p.right >= 0)
    x = half.x - scaled.x - p.right;
  return {x, y};
}

// With no parent given and no "Canvas" found, the node keeps its present parent and is placed
// against the screen size.
void setNodeTransform(engine::GameObject& node, const QxAdParame& parame) {
  engine::Transform* parent = parame.parent;
  if (!parent && engine::World::current()) parent = canvasTransform(*engine::World::current());
  if (parent) node.transform().SetParent(parent, false);
  const glm::vec2 at =
      nodePosition(sizeOf(parent ? &parent->gameObject() : nullptr), sizeOf(&node), parame);
  node.transform().setLocalScale(glm::vec3(parame.scale));
  if (auto* rect = node.GetComponent<engine::RectTransform>())
    rect->anchoredPosition = at;
  else
    node.transform().setLocalPosition(glm::vec3(at, 0.0f));
}

}  // namespace game
