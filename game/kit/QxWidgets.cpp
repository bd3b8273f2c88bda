/*
 * Places the privacy and more-games buttons and animates the cross-promotion icon. Both buttons
 * share one show and one hide, told apart by a constant kind that carries their key, template and
 * click action. The icon's update switches between stepping its wobble once a frame and counting
 * down a rest, while its click handler logs, reports and passes the game id on.
 */
#include "game/kit/QxWidgets.h"

#include <fmt/format.h>

#include "engine/scene/Transform.h"
#include "engine/scene/TransformTweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/kit/PlatUtils.h"
#include "game/kit/PrivacyPanel.h"
#include "game/kit/QxGameAnalytics.h"
#include "game/kit/QxUtils.h"

namespace game {
namespace {

// Kinds are recognised by address, so pass the constants by reference. A copy of the privacy kind
// would be taken for more-games.
struct WidgetKind {
  const char* configKey;
  const char* hiddenLog;
  const char* templatePath;
  void (*click)();
};

const WidgetKind kPrivacyWidget{"is_privacy", "warn:用户协议挂件组件不显示！",
                                QxWidgets::kPrivacyTemplate, [] {
                                  // On Android the native side shows its own agreement.
                                  if (PlatUtils::isAndroid && QxUtils::qxTool)
                                    return QxUtils::qxTool->jumpPravicy();
                                  // Also reached on Android while no tool has been chosen, so the
                                  // click still opens an agreement.
                                  PrivacyPanel::showPrivacyPanel(true);
                                }};
const WidgetKind kMoreGamesWidget{"is_more_game", "warn:更多游戏挂件组件不显示！",
                                  QxWidgets::kMoreGamesTemplate, [] {
                                    if (QxUtils::qxTool) QxUtils::qxTool->jumpMoreGame();
                                  }};

engine::Ref<engine::GameObject>& shown(const WidgetKind& kind) {
  static engine::Ref<engine::GameObject> privacy, moreGames;
  return &kind == &kPrivacyWidget ? privacy : moreGames;
}

void hide(const WidgetKind& kind) {
  engine::Ref<engine::GameObject>& widget = shown(kind);
  if (widget && engine::World::current()) engine::World::current()->Destroy(widget.get());
  widget = {};
}

engine::GameObject* show(const WidgetKind& kind, const QxAdParame* parame) {
  if (!parame) {
    QxUtils::showLog("erro , 传入节点的参数异常", QxLogType::Error);
    return nullptr;
  }
  // The default is false, so a missing key, an unreadable value or a kit that is switched off
  // keeps the widget hidden.
  if (!QxUtils::getConfigBooleanValue(kind.configKey, false)) {
    QxUtils::showLog(kind.hiddenLog, QxLogType::Warn);
    return nullptr;
  }
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  // Placed after the checks, so a refused call leaves the earlier widget on screen. If the
  // template then turns out to be missing, neither is shown.
  hide(kind);
  engine::GameObject* widget = world->Instantiate(kind.templatePath);
  if (!widget) {
    QxUtils::showLog(fmt::format("挂件预制体不存在！ #path={}", kind.templatePath),
                     QxLogType::Error);
    return nullptr;
  }
  setNodeTransform(*widget, *parame);
  // A template without a Button is still shown, but nothing reacts to a click.
  if (auto* button = widget->GetComponentInChildren<engine::Button>())
    button->onClick.addListener(kind.click, button->life());
  shown(kind) = widget;
  return widget;
}

}  // namespace

engine::GameObject* QxWidgets::showPrivacyWidget(const QxAdParame* parame) {
  return show(kPrivacyWidget, parame);
}
void QxWidgets::hidePrivacyWidget() {
  hide(kPrivacyWidget);
}
engine::GameObject* QxWidgets::showMoreGamesWidget(const QxAdParame* parame) {
  return show(kMoreGamesWidget, parame);
}
void QxWidgets::hideMoreGamesWidget() {
  hide(kMoreGamesWidget);
}

void QxWidgets::goMiniGame(std::string_view gameId) {
  // This product has no mini-game platform to jump to.
  QxUtils::showLog(fmt::format("跳转到小游戏 #gameId：{}", gameId));
}

bool IconWobble::step() {
  if (!isRotate) return false;
  // With the defaults the angle goes 0, 2, then 4 cut to 3, which counts as the first turn; after
  // that 1, -1, -3 is the second, and so on every three frames.
  angle += ra_speed * static_cast<float>(dirZ);
  if (angle >= maxRotate || angle <= -maxRotate) {
    angle = std::clamp(angle, -maxRotate, maxRotate);
    dirZ = -dirZ;
    ++count;
  }
  // Five swings are ten turns, so the wobble ends on the eleventh, with the angle still at an end.
  // The caller has to bring the picture back to zero.
  if (count <= kSwings * 2) return false;
  isRotate = false;
  return true;
}

void IconWobble::restart() {
  angle = 0.0f;
  dirZ = 1;
  count = 0;
  isRotate = true;
}

void RecommentIcon::update() {
  engine::GameObject* picture = backGround.get();
  if (!picture) return;
  // A negative restLeft_ means wobbling, which is also the initial state. The frame that uses up
  // the rest only restarts the wobble; movement begins on the next one.
  if (restLeft_ >= 0.0f) {
    restLeft_ -= world().time().deltaTime;
    if (restLeft_ < 0.0f) wobble.restart();
    return;
  }
  const bool ended = wobble.step();
  if (!ended) return picture->transform().setLocalEulerAngles({0.0f, 0.0f, wobble.angle});
  // Turns the picture upright from the end angle. At 0.3 seconds it is much shorter than the 5
  // second rest, so it is meant to be over before update sets angles again.
  engine::transformTweens::rotate(picture->transform(), glm::vec3(0.0f), kSettleSeconds, true);
  restLeft_ = kRestSeconds;
}

void RecommentIcon::BtnClose() {
  if (backGround) backGround->SetActive(false);
}

void RecommentIcon::BtnDownLoad() {
  QxUtils::showLog(kClickEvent);
  // Reported before the id is checked, so a click on an icon without a game id is counted too.
  QxGameAnalytics::EventWithName(kClickEvent);
  if (gameId.empty()) return QxUtils::showLog("未设置跳转小游戏的appID", QxLogType::Error);
  QxWidgets::goMiniGame(gameId);
}

}  // namespace game
