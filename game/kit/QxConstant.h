#pragma once

namespace game {

// Names the kit shares with the native side. The saved keys ("st_key_uid", "st_key_uuid",
// "st_key_privacy_panel") are in the saved-key table of SaveKeys.h.
struct QxConstant {
  static constexpr const char* JniClassName = "aa.b.c.a";
  // The scene object that receives the native side's call-backs.
  static constexpr const char* CallbackObject = "QxUtils";
};

}  // namespace game
