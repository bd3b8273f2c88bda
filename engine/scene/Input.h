#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One raw input event as the window layer (or a script) produces it. Positions are screen pixels
// with the origin at the bottom-left corner, y up, as game code expects; the window layer flips
// its top-left coordinates before feeding them.
struct RawInputEvent {
  enum class Type {
    MouseDown,
    MouseUp,
    MouseMove,
    FingerDown,
    FingerUp,
    FingerMove,
    KeyDown,
    KeyUp
  };
  Type type = Type::MouseMove;
  glm::vec2 position{0.0f};
  bool hasPosition = true;  // a release may keep the last known position
  int button = 0;           // mouse events: 0 left, 1 right, 2 middle
  int fingerId = 0;         // finger events
  std::string key;          // key events: lower-case key name ("space", "a", "escape", "f1")
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
};

// One input state per frame. Events fed between frames are applied by beginFrame(). A press and
// a release of the same button, finger or key never land in one frame: the release and every
// event after it wait for the next frame, so a click always reads as "down" on one frame and "up"
// on a later one.
//
// Script format (one event per line; '#' starts a comment; blank lines are skipped):
//   <frame> down <x> <y> [button]      mouse button pressed at (x, y); button defaults to 0
//   <frame> up [<x> <y>] [button]      mouse button released (at the last position if none given)
//   <frame> move <x> <y>               pointer moved
//   <frame> key <name>                 key tapped: down on <frame>, up on the next frame
//   <frame> keydown <name>             key pressed
//   <frame> keyup <name>               key released
//   <frame> finger <id> down <x> <y>   touch began
//   <frame> finger <id> move <x> <y>   touch moved
//   <frame> finger <id> up             touch ended (at its last position)
// <frame> is the World frame number (the first step() is frame 1); events of frame N are applied
// at the start of frame N. Lines that do not parse are logged with their line number and skipped.
class Input {
 public:
  static constexpr float kPointerAxisScale = 0.1f;
  static constexpr int kMouseButtons = 3;

  void feed(RawInputEvent event) { queue_.push_back(std::move(event)); }
  // Replaces any loaded script; returns the number of events read.
  size_t loadScript(std::string_view text);
  // False (logged) for a missing file, a folder, or one over kMaxScriptBytes.
  bool loadScriptFile(const std::string& path);
  static constexpr size_t kMaxScriptBytes = 16u << 20;
  // Forgets the state and the queue; the loaded script replays from its first line.
  void reset();
  // Builds the state of `frame` from the events queued and scripted for it.
  void beginFrame(int64_t frame);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mousePosition_ - previousMouse_; }

  // "Mouse X" / "Mouse Y": pointer delta of this frame x 0.1. Unknown axes read 0 (logged once).
  float GetAxis(std::string_view axis) const;

  bool GetKeyDown(std::string_view key) const { return keysDown_.count(std::string(key)) > 0; }
  bool GetKey(std::string_view key) const { return keysHeld_.count(std::string(key)) > 0; }
  bool GetKeyUp(std::string_view key) const { return keysUp_.count(std::string(key)) > 0; }
  bool anyKeyDown() const { return !keysDown_.empty() || anyMouseDown(); }

  // When off, only one finger is reported.
  bool multiTouchEnabled = true;
  // A desktop has no accelerometer.
  glm::vec3 acceleration() const { return glm::vec3(0.0f); }

 private:
  struct Scripted {
    int64_t frame;
    RawInputEvent event;
  };
  struct FingerState {
    glm::vec2 position{0.0f};
    glm::vec2 frameStart{0.0f};
    bool began = false;
    bool ended = false;
  };
  bool anyMouseDown() const;
  void clearFrameEdges();
  // Applies one event; false when it releases something pressed this frame (it must wait).
  bool apply(const RawInputEvent& e);
  void rebuildTouches();

  std::deque<RawInputEvent> queue_;
  std::vector<Scripted> script_;
  size_t scriptNext_ = 0;

  std::array<bool, kMouseButtons> held_{};
  std::array<bool, kMouseButtons> down_{};
  std::array<bool, kMouseButtons> up_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 previousMouse_{0.0f};
  bool mouseSeen_ = false;
  std::map<int, FingerState> fingers_;
  std::vector<Touch> touches_;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  mutable std::set<std::string> warnedAxes_;
};

}  // namespace engine
