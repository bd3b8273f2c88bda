#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Singleton.h"

namespace game {

// The platform's vibrator, as narrow as the game needs it. The publishing kit's platform tool
// installs the phone's; the desktop stand-in writes a log line.
using VibrationTool = std::function<void(int32_t milliseconds)>;
VibrationTool& vibrationTool();
void vibrateOnDesktop(int32_t milliseconds);

// Vibrates for a given time unless the saved "vibrate" switch is off.
class VibrationControl : public engine::MonoSingletonDontDestroy<VibrationControl> {
 public:
  static constexpr const char* VIBRATE_KEY = "vibrate";

  bool isStopVibrate = false;

  void Init() override;
  void Vibrate(int32_t vibrateTime);
  void StopVibrate();
  void OpenVibrate();
};

}  // namespace game
