/*
 * Passes vibration requests to a replaceable function unless a flag stops them. Init() reads the
 * flag from local storage, and the two switch methods change it in memory and save it.
 */
#include "game/content/VibrationControl.h"

#include "engine/platform/Log.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {

void vibrateOnDesktop(int32_t milliseconds) {
  engine::logInfo("vibrate {} ms", milliseconds);
}

VibrationTool& vibrationTool() {
  static VibrationTool tool = vibrateOnDesktop;
  return tool;
}

void VibrationControl::Init() {
  isStopVibrate = QXLocalStorage::getIntItem(SaveKeys::vibrate) == 0;
}

void VibrationControl::Vibrate(int32_t vibrateTime) {
  if (isStopVibrate) return;
  // Calling an empty std::function throws, so a cleared tool turns the request into a no-op.
  if (auto& tool = vibrationTool()) tool(vibrateTime);
}

void VibrationControl::StopVibrate() {
  isStopVibrate = true;
  QXLocalStorage::setIntItem(VIBRATE_KEY, 0);
}

void VibrationControl::OpenVibrate() {
  isStopVibrate = false;
  QXLocalStorage::setIntItem(VIBRATE_KEY, 1);
}

}  // namespace game
