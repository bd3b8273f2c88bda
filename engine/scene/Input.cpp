/*
 * Turns fed and scripted raw events into one input state per frame, which the getters read until
 * the next beginFrame(). loadScript() parses text into a list sorted by frame. beginFrame() clears
 * the last frame's edges, queues the script events that are due behind those already waiting, and
 * applies the queue from the front. When apply() refuses an event, that event and those behind it
 * stay queued in order for the next frame. The touch list is rebuilt last, from the finger states
 * the events left.
 */
#include "engine/scene/Input.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/Log.h"

namespace engine {

namespace {

using Type = RawInputEvent::Type;

// Takes unsigned char because std::tolower is undefined for negative values, which a plain char
// can hold for bytes outside ASCII.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool readPoint(std::istringstream& in, glm::vec2& out) {
  float x = 0, y = 0;
  if (!(in >> x >> y)) return false;
  out = {x, y};
  return true;
}

// Consumes a token to find out, so call it after the last field. Trailing blanks count as the end,
// including the '\r' of a CRLF line.
bool atEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

RawInputEvent keyEvent(Type type, std::string name) {
  RawInputEvent e;
  e.type = type;
  e.key = lower(std::move(name));
  return e;
}

// Parses the part of a script line after the frame number into one or two events.
std::optional<std::vector<RawInputEvent>> parseEvent(std::istringstream& in) {
  std::string verb;
  if (!(in >> verb)) return std::nullopt;
  RawInputEvent e;
  if (verb == "down" || verb == "move") {
    e.type = verb == "down" ? Type::MouseDown : Type::MouseMove;
    if (!readPoint(in, e.position)) return std::nullopt;
    // A missing button sets the fail state, which must be cleared or atEnd() below would accept
    // anything. With "down 10 20 x" the x is still in the stream after the clear, so atEnd()
    // rejects the line.
    if (verb == "down" && !(in >> e.button)) in.clear(), e.button = 0;
  } else if (verb == "up") {
    e.type = Type::MouseUp;
    std::vector<std::string> rest;
    // The number of tokens tells the forms apart: none means button 0 at the last position, "up 1"
    // is button 1, "up 40 60" is a position, and "up 40 60 1" gives both.
    for (std::string t; in >> t;) rest.push_back(t);
    if (rest.size() >= 2) {
      std::istringstream point(rest[0] + " " + rest[1]);
      if (!readPoint(point, e.position)) return std::nullopt;
      rest.erase(rest.begin(), rest.begin() + 2);
    } else {
      e.hasPosition = false;
    }
    if (rest.size() == 1) {
      std::istringstream b(rest[0]);
      if (!(b >> e.button) || !atEnd(b)) return std::nullopt;
    } else if (!rest.empty()) {
      return std::nullopt;
    }
    return std::vector<RawInputEvent>{e};
  } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
    std::string name;
    if (!(in >> name)) return std::nullopt;
    if (!atEnd(in)) return std::nullopt;
    if (verb == "keydown") return std::vector<RawInputEvent>{keyEvent(Type::KeyDown, name)};
    if (verb == "keyup") return std::vector<RawInputEvent>{keyEvent(Type::KeyUp, name)};
    // Both halves get the same frame number; apply() holds the release back, so a tap on frame 5
    // reads as down on 5 and up on 6.
    return std::vector<RawInputEvent>{keyEvent(Type::KeyDown, name), keyEvent(Type::KeyUp, name)};
  } else if (verb == "finger") {
    std::string action;
    if (!(in >> e.fingerId >> action)) return std::nullopt;
    if (action == "down" || action == "move") {
      e.type = action == "down" ? Type::FingerDown : Type::FingerMove;
      if (!readPoint(in, e.position)) return std::nullopt;
    } else if (action == "up") {
      e.type = Type::FingerUp;
      e.hasPosition = false;
    } else {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (!atEnd(in)) return std::nullopt;
  return std::vector<RawInputEvent>{e};
}

}  // namespace

size_t Input::loadScript(std::string_view text) {
  script_.clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream in(line);
    int64_t frame = 0;
    if (!(in >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      logWarn("input script line {}: no frame number in '{}', skipped", number, line);
      continue;
    }
    // A frame number below 1 is reported the same way as an unreadable event.
    auto events = frame >= 1 ? parseEvent(in) : std::nullopt;
    if (!events) {
      logWarn("input script line {}: cannot read '{}', skipped", number, line);
      continue;
    }
    for (RawInputEvent& e : *events) script_.push_back({frame, std::move(e)});
  }
  // The sort must be stable: events of one frame keep their line order, and the two halves of a
  // key tap stay down before up.
  std::stable_sort(script_.begin(), script_.end(),
                   [](const Scripted& a, const Scripted& b) { return a.frame < b.frame; });
  // Also drops events that were fed but not yet applied.
  reset();
  return script_.size();
}

// Each failure returns before loadScript(), so an earlier script and the current state stay as
// they were.
bool Input::loadScriptFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    logError("input script '{}' is a folder, not a file", path);
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    logError("input script '{}' cannot be opened", path);
    return false;
  }
  // Read with a bound: a device such as /dev/zero never ends.
  std::string text(kMaxScriptBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  // The buffer is one byte larger than the limit, so a file of exactly kMaxScriptBytes passes and
  // a longer one shows itself by filling the extra byte.
  if (text.size() > kMaxScriptBytes) {
    logError("input script '{}' is larger than {} bytes; not read", path, kMaxScriptBytes);
    return false;
  }
  loadScript(text);
  return true;
}

// Leaves script_, multiTouchEnabled and the set of axes already warned about untouched.
void Input::reset() {
  queue_.clear();
  scriptNext_ = 0;
  held_ = down_ = up_ = {};
  mousePosition_ = previousMouse_ = glm::vec2(0.0f);
  mouseSeen_ = false;
  fingers_.clear();
  touches_.clear();
  keysHeld_.clear();
  keysDown_.clear();
  keysUp_.clear();
}

// Must run before new events are applied: apply() takes a set edge as a sign that the button or
// key already changed this frame. Erasing ended fingers frees their ids for a touch waiting in the
// queue.
void Input::clearFrameEdges() {
  down_ = up_ = {};
  keysDown_.clear();
  keysUp_.clear();
  previousMouse_ = mousePosition_;
  std::erase_if(fingers_, [](const auto& f) { return f.second.ended; });
  for (auto& [id, f] : fingers_) {
    f.frameStart = f.position;
    f.began = false;
  }
}

void Input::beginFrame(int64_t frame) {
  clearFrameEdges();
  // Compares with <=, so events of frame numbers that were passed over are still delivered, late
  // but in order.
  for (; scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame; ++scriptNext_)
    queue_.push_back(script_[scriptNext_].event);
  while (!queue_.empty() && apply(queue_.front())) queue_.pop_front();
  rebuildTouches();
}

// True means the event is done with, even if it was ignored; false leaves it at the front of the
// queue and ends this frame's input.
bool Input::apply(const RawInputEvent& e) {
  const bool validButton = e.button >= 0 && e.button < kMouseButtons;
  const size_t b = validButton ? static_cast<size_t>(e.button) : 0;
  auto movePointer = [&] {
    if (!e.hasPosition) return;
    // The first known position is also the previous one; otherwise a pointer first seen at (400,
    // 300) would report a delta of that size.
    if (!mouseSeen_) previousMouse_ = e.position;
    mouseSeen_ = true;
    mousePosition_ = e.position;
  };
  switch (e.type) {
    case Type::MouseDown:
    case Type::MouseUp:
      if (!validButton) {
        logWarn("input: mouse button {} ignored (0..{} exist)", e.button, kMouseButtons - 1);
        return true;
      }
      // Allows one change per button and frame. It is tested before the pointer moves, so a
      // waiting event leaves the position alone.
      if (down_[b] || up_[b]) return false;
      movePointer();
      // A press of a button already held moves the pointer but gives no new down edge.
      if (e.type == Type::MouseDown && !held_[b]) held_[b] = down_[b] = true;
      if (e.type == Type::MouseUp && held_[b]) {
        held_[b] = false;
        up_[b] = true;
      }
      return true;
    case Type::MouseMove:
      movePointer();
      return true;
    case Type::FingerDown: {
      auto it = fingers_.find(e.fingerId);
      if (it != fingers_.end()) return !it->second.ended;  // a new touch waits for the old end
      fingers_[e.fingerId] = {e.position, e.position, true, false};
      return true;
    }
    case Type::FingerMove: {
      auto it = fingers_.find(e.fingerId);
      if (it != fingers_.end() && !it->second.ended) it->second.position = e.position;
      return true;
    }
    case Type::FingerUp: {
      auto it = fingers_.find(e.fingerId);
      if (it == fingers_.end() || it->second.ended) return true;
      // The touch has to be seen as Began first, so its end waits for the next frame.
      if (it->second.began) return false;
      it->second.ended = true;
      if (e.hasPosition) it->second.position = e.position;
      return true;
    }
    case Type::KeyDown:
    case Type::KeyUp: {
      const std::string key = lower(e.key);
      if (keysDown_.count(key) || keysUp_.count(key)) return false;
      // insert().second is true just for a key not yet held, so repeated key-down events give a
      // single down edge; likewise a release of a key that is not held gives no up edge.
      if (e.type == Type::KeyDown && keysHeld_.insert(key).second) keysDown_.insert(key);
      if (e.type == Type::KeyUp && keysHeld_.erase(key)) keysUp_.insert(key);
      return true;
    }
  }
  return true;
}

// The map iterates in ascending finger id, which fixes the order of the touches. Began wins over
// Moved, so a finger that lands and moves in one frame reads as Began with a non-zero delta.
void Input::rebuildTouches() {
  touches_.clear();
  for (const auto& [id, f] : fingers_) {
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    t.deltaPosition = f.position - f.frameStart;
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.ended)
      t.phase = TouchPhase::Ended;
    else
      t.phase = t.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(t);
    if (!multiTouchEnabled) break;  // one finger only: the lowest id
  }
}

const Touch& Input::GetTouch(int index) const {
  // Static, so the reference returned for a bad index stays valid.
  static const Touch none;
  if (index < 0 || index >= touchCount()) {
    logError("GetTouch: index {} out of range ({} touches)", index, touchCount());
    return none;
  }
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && down_[static_cast<size_t>(button)];
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && held_[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && up_[static_cast<size_t>(button)];
}

bool Input::anyMouseDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool d) { return d; });
}

float Input::GetAxis(std::string_view axis) const {
  // A pointer that moved 40 pixels right this frame gives "Mouse X" = 40 * 0.1 = 4.
  const glm::vec2 d = mouseDelta() * kPointerAxisScale;
  if (axis == "Mouse X") return d.x;
  if (axis == "Mouse Y") return d.y;
  if (warnedAxes_.insert(std::string(axis)).second)
    logWarn("input: unknown axis '{}' reads 0", axis);
  return 0.0f;
}

}  // namespace engine
