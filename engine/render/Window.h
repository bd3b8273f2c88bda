#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

struct WindowConfig {
  int width = 1280;
  int height = 720;
  std::string title = "casecraft";
  bool resizable = true;
  bool hidden = false;
  bool vsync = true;
};

enum class InputEventType {
  MouseDown,
  MouseUp,
  MouseMove,
  FingerDown,
  FingerUp,
  FingerMove,
  KeyDown,
  KeyUp,
  Quit,
  Resize
};

// One window-system event in plain terms for the input layer. Positions are window pixels with the
// origin at the top left.
struct InputEvent {
  InputEventType type = InputEventType::Quit;
  glm::vec2 position{0.0f};
  int button = 0;          // mouse: 0 left, 1 right, 2 middle
  long long fingerId = 0;  // touch
  std::string key;         // lower-case key name: "space", "escape", "a", "left", "return"
  bool repeat = false;     // key held down
  // A mouse event the system made up from a touch; the touch itself arrives as a finger event.
  bool fromTouch = false;
  int width = 0, height = 0;  // resize
};

// An SDL window with an OpenGL 3.3 core context made current on the calling thread.
class Window {
 public:
  // Nothing when the window or its context cannot be made (logged).
  static std::unique_ptr<Window> create(const WindowConfig& config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels.
  int width() const;
  int height() const;
  void setTitle(const std::string& title);
  bool setVsync(bool on);

  std::vector<InputEvent> pollEvents();
  void present();
  // Writes what was drawn into the back buffer as PNG, top row first; call before present().
  bool screenshot(const std::string& path) const;

 private:
  Window(SDL_Window* window, void* context) : window_(window), context_(context) {}
  SDL_Window* window_;
  void* context_;
};

}  // namespace engine
