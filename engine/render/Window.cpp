/*
 * Wraps an SDL window and its OpenGL 3.3 core context, and turns SDL's event queue into
 * InputEvents. create() starts video, makes the window and then the context, and destroys the
 * window again if the context fails, so a Window in hand has both. pollEvents() passes one SDL
 * event at a time to translate() and keeps those it accepts. Drawing lands in the back buffer,
 * which screenshot() reads and present() swaps.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Log.h"
#include "engine/render/GlUtil.h"

namespace engine {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which the
// plain chars of a non-ASCII key name can be.
std::string keyName(SDL_Keycode code) {
  std::string name = SDL_GetKeyName(code);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// SDL numbers middle before right (2 and 3), while InputEvent has right as 1 and middle as 2, so
// subtracting one would swap them.
int mouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return 0;
  }
}

InputEvent mouseEvent(InputEventType type, int x, int y, Uint32 which) {
  InputEvent e;
  e.type = type;
  e.position = {static_cast<float>(x), static_cast<float>(y)};
  e.fromTouch = which == SDL_TOUCH_MOUSEID;
  return e;
}

InputEvent fingerEvent(InputEventType type, const SDL_TouchFingerEvent& f, SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  InputEvent e;
  e.type = type;
  e.fingerId = static_cast<long long>(f.fingerId);
  // SDL gives touch positions as fractions of the window, so 0.5 across a window 1280 wide becomes
  // 640, the same units as mouse positions.
  e.position = {f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
  return e;
}

InputEvent keyEvent(InputEventType type, const SDL_KeyboardEvent& k) {
  InputEvent e;
  e.type = type;
  e.key = keyName(k.keysym.sym);
  e.repeat = k.repeat != 0;
  return e;
}

// Translates one SDL event; false for events the input layer has no use for.
bool translate(const SDL_Event& ev, SDL_Window* window, InputEvent& out) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out = mouseEvent(
          ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp,
          ev.button.x, ev.button.y, ev.button.which);
      out.button = mouseButton(ev.button.button);
      return true;
    case SDL_MOUSEMOTION:
      out = mouseEvent(InputEventType::MouseMove, ev.motion.x, ev.motion.y, ev.motion.which);
      return true;
    case SDL_FINGERDOWN:
      out = fingerEvent(InputEventType::FingerDown, ev.tfinger, window);
      return true;
    case SDL_FINGERUP:
      out = fingerEvent(InputEventType::FingerUp, ev.tfinger, window);
      return true;
    case SDL_FINGERMOTION:
      out = fingerEvent(InputEventType::FingerMove, ev.tfinger, window);
      return true;
    case SDL_KEYDOWN:
      out = keyEvent(InputEventType::KeyDown, ev.key);
      return true;
    case SDL_KEYUP:
      out = keyEvent(InputEventType::KeyUp, ev.key);
      return true;
    case SDL_QUIT:
      // pollEvents() reuses one InputEvent, so it is reset here; otherwise a key name or position
      // from an earlier event would stay in it.
      out = InputEvent{};
      out.type = InputEventType::Quit;
      return true;
    case SDL_WINDOWEVENT:
      // SDL sends SIZE_CHANGED for resizes by the user and by program calls alike, while its
      // RESIZED event leaves out the latter.
      if (ev.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
      out = InputEvent{};
      out.type = InputEventType::Resize;
      out.width = ev.window.data1;
      out.height = ev.window.data2;
      return true;
    default:
      return false;
  }
}

// The video system stays up once started: shutting it down unloads the GL driver, whose own
// leftovers then read as leaks that nobody can name.
bool startVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  logError("window: video system does not start: {}", SDL_GetError());
  return false;
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
  if (!startVideo()) return nullptr;
  // The GL attributes have to be set before SDL_CreateWindow, which chooses the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | (config.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
  if (!window) {
    logError("window: cannot create a {}x{} window: {}", config.width, config.height,
             SDL_GetError());
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    logError("window: no OpenGL 3.3 core context: {}", SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  std::unique_ptr<Window> result(new Window(window, context));
  // The swap interval and glGetString act on the current context, which SDL_GL_CreateContext has
  // just set. A refused vsync is only logged; the window is still returned.
  result->setVsync(config.vsync);
  logInfo("window: {}x{}, {}", result->width(), result->height(),
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return result;
}

Window::~Window() {
  // The context goes first, while the window it was made for still exists.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::setVsync(bool on) {
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
  logWarn("window: vsync {} refused: {}", on ? "on" : "off", SDL_GetError());
  return false;
}

std::vector<InputEvent> Window::pollEvents() {
  std::vector<InputEvent> events;
  SDL_Event ev;
  InputEvent out;
  while (SDL_PollEvent(&ev)) {
    if (translate(ev, window_, out)) events.push_back(out);
  }
  return events;
}

void Window::present() {
  SDL_GL_SwapWindow(window_);
}

bool Window::screenshot(const std::string& path) const {
  // glReadBuffer applies to the bound read framebuffer, so the window's own framebuffer 0 is bound
  // first, and it stays bound for reading afterwards. A swap leaves the back buffer's contents
  // undefined, hence the call before present().
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return savePng(gl::readPixels(width(), height()), path);
}

}  // namespace engine
