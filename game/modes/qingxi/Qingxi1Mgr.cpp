/*
 * Configures the shared mode manager for a cleaning scene by switching off decoration, pendants,
 * the handle core and the first-order shortcut.
 */
#include "game/modes/qingxi/Qingxi1Mgr.h"

#include "game/core/GameEnum.h"

namespace game {
namespace {

ModeShape cleaningShape() {
  ModeShape shape;
  shape.gameEnum = Clean1;
  shape.decoration = false;
  shape.pendants = false;
  shape.handleCore = false;
  shape.firstOrderShortcut = false;
  return shape;
}

}  // namespace

Qingxi1Mgr::Qingxi1Mgr() : ModeManagerBase(cleaningShape()) {}

}  // namespace game
