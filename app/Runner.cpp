#include "app/Runner.h"

#include "app/bot/Autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "assets/Content.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCapture.h"
#include "engine/render/SceneRendering.h"
#include "engine/render/SoftwareCapture.h"
#include "engine/render/Window.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/content/SoundOutput.h"
#include "game/core/GameLinks.h"
#include "game/core/SaveNotice.h"

namespace app {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int64_t kHeadlessDefaultFrames = 600;  // ten seconds of game time
constexpr int64_t kScreenshotDefaultFrames = 60;
constexpr float kLongestFrame = 0.1f;  // a stall (a breakpoint, a dragged window) is not game time
constexpr auto kDownloadWait = std::chrono::milliseconds(1);
constexpr int kDefaultFps = 60;
constexpr int kMaxFps = 1000;
constexpr int kPhoneHeight = 960;   // the height the pages are laid out for, 9:16 upright
constexpr int kDisplayMargin = 64;  // title bar and desktop panels
// The bot's choices draw from their own stream, apart from the game's under the same --seed.
constexpr uint64_t kBotSeedSalt = 0xb07b07b07ull;

std::string contentFolder() {
  if (const char* env = std::getenv("CASECRAFT_CONTENT_DIR")) return env;
  return CASECRAFT_CONTENT_DIR;
}

engine::RawInputEvent::Type rawType(engine::InputEventType t) {
  using In = engine::InputEventType;
  using Out = engine::RawInputEvent::Type;
  switch (t) {
    case In::MouseDown:
      return Out::MouseDown;
    case In::MouseUp:
      return Out::MouseUp;
    case In::MouseMove:
      return Out::MouseMove;
    case In::FingerDown:
      return Out::FingerDown;
    case In::FingerUp:
      return Out::FingerUp;
    case In::FingerMove:
      return Out::FingerMove;
    case In::KeyDown:
      return Out::KeyDown;
    default:
      return Out::KeyUp;
  }
}

// Window events in the input layer's terms: pixels from the bottom left; touches arrive as
// fingers, so the mouse copies the system makes of them are dropped; held-key repeats are not
// new presses.
void feed(engine::Input& input, const engine::InputEvent& e, int windowHeight) {
  if (e.fromTouch || e.repeat) return;
  engine::RawInputEvent raw;
  raw.type = rawType(e.type);
  raw.position = {e.position.x, static_cast<float>(windowHeight) - e.position.y};
  raw.button = e.button;
  raw.fingerId = static_cast<int>(e.fingerId);
  raw.key = e.key;
  input.feed(std::move(raw));
}

// Without a display SDL falls back to drawing off screen, where nobody sees the game; a driver
// chosen through SDL_VIDEODRIVER is taken as asked for.
std::optional<std::string> missingDisplay() {
  if (std::getenv("SDL_VIDEODRIVER")) return std::nullopt;
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;  // the window says why
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy")
    return fmt::format("the display {} cannot be opened",
                       named("DISPLAY") ? std::getenv("DISPLAY") : std::getenv("WAYLAND_DISPLAY"));
  return std::nullopt;
}

// Frames a second for a loop that vsync does not pace: the setting video.fps, else the display's
// rate, else kDefaultFps. Zero: vsync paces it and no rate was asked for.
int frameRateCap() {
  const int64_t asked = engine::settings().getInt("video.fps", 0);
  if (asked > 0) return static_cast<int>(std::min<int64_t>(asked, kMaxFps));
  if (SDL_GL_GetSwapInterval() != 0) return 0;
  SDL_DisplayMode mode{};
  const int rate = SDL_GetCurrentDisplayMode(0, &mode) == 0 ? mode.refresh_rate : 0;
  return rate > 0 ? std::min(rate, kMaxFps) : kDefaultFps;
}

// The game is laid out for a phone held upright: without --size the window takes that shape, as
// tall as the display leaves room for.
engine::WindowConfig phoneShapedWindow() {
  engine::WindowConfig config;
  int height = kPhoneHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > kDisplayMargin)
    height = std::min(height, usable.h - kDisplayMargin);
  config.height = height;
  config.width = height * 9 / 16;
  return config;
}

// When the process started, for the launch times the window prints.
const auto kLaunched = std::chrono::steady_clock::now();

double msSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// Prints how long the player waits: launch to the loading page drawn, and the loading page to
// the first drawn frame of the scene after it.
class LaunchTimes {
 public:
  void drawn(const engine::World& world) {
    const int scene = world.activeScene().buildIndex;
    if (!loadingDrawn_ && scene == 0) {
      loadingDrawn_ = std::chrono::steady_clock::now();
      engine::logInfo("launch: loading page drawn {:.0f} ms after start", msSince(kLaunched));
    } else if (loadingDrawn_ && !done_ && scene != 0) {
      done_ = true;
      engine::logInfo("launch: scene {} '{}' drawn {:.0f} ms after the loading page", scene,
                      world.activeScene().name, msSince(*loadingDrawn_));
    }
  }

 private:
  std::optional<std::chrono::steady_clock::time_point> loadingDrawn_;
  bool done_ = false;
};

// Sleeps out what is left of each frame's share of a second.
class FrameLimiter {
 public:
  explicit FrameLimiter(int fps)
      : period_(fps > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(1.0 / fps))
                        : std::chrono::steady_clock::duration::zero()),
        next_(std::chrono::steady_clock::now()) {}
  void wait() {
    if (period_ == std::chrono::steady_clock::duration::zero()) return;
    next_ += period_;
    const auto now = std::chrono::steady_clock::now();
    if (next_ > now) {
      std::this_thread::sleep_until(next_);
    } else if (now - next_ > period_) {
      next_ = now;  // a long frame is not made up for with a burst of short ones
    }
  }

 private:
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::time_point next_;
};

// A picture of one of the bot's moments, beside the last frame's: "shot.png" ->
// "shot-<moment>.png".
std::string momentShot(const std::string& lastFrameShot, const std::string& moment) {
  const std::filesystem::path path(lastFrameShot);
  return (path.parent_path() / (path.stem().string() + "-" + moment + path.extension().string()))
      .string();
}

// Game time on the virtual clock runs ahead of the real one; downloads arrive in real time, so
// frames wait for them.
void waitForDownloads() {
  if (game::gameLinks().contentBusy && game::gameLinks().contentBusy())
    std::this_thread::sleep_for(kDownloadWait);
}

int64_t lastShotFrame(const std::vector<engine::FrameShot>& shots) {
  int64_t last = 0;
  for (const engine::FrameShot& shot : shots) last = std::max(last, shot.frame);
  return last;
}

// A picture asked for a frame the run never drew is a failed run, not a missing file found later.
bool missedShots(const std::vector<engine::FrameShot>& shots, int64_t framesDrawn) {
  bool missed = false;
  for (const engine::FrameShot& shot : shots)
    if (shot.frame > framesDrawn) {
      engine::logError("casecraft: no picture {}: the run ended at frame {}, before frame {}",
                       shot.file, framesDrawn, shot.frame);
      missed = true;
    }
  return missed;
}

}  // namespace

Runner::Runner(engine::CommandLine options) : options_(std::move(options)) {}
Runner::~Runner() = default;

void Runner::setUpServices() {
  engine::installPaths(engine::Paths::resolve(options_.dataDir));
  engine::installPrefs(
      std::make_unique<engine::PreferenceStore>(engine::paths().prefsFile().string()));
  engine::Settings& settings = engine::settings();
  settings.loadFile(engine::paths().settingsFile());
  settings.loadEnvironment(engine::processEnvironment());
  auto flags = options_.settings;
  if (options_.dev) flags.emplace_back("dev", "1");
  settings.loadFlags(flags);
  if (options_.seed) engine::random().seed(*options_.seed);
  if (options_.size) {
    engine::Screen::width = options_.size->width;
    engine::Screen::height = options_.size->height;
  }
  if (!engine::resources().open(contentFolder()))
    engine::logError("casecraft: no content pack in {}; the game runs without its pictures",
                     contentFolder());
}

int Runner::run() {
  if (const auto reason = options_.headless ? std::nullopt : missingDisplay()) {
    std::fprintf(stderr, "casecraft: no display to show the window on (%s); run with --headless\n",
                 reason->c_str());
    return 2;
  }
  setUpServices();
  engine::World world;
  assets::registerContent(world);
  if (options_.script && !world.input().loadScriptFile(*options_.script)) return 1;
  if (options_.autoplay)
    autoplay_ =
        std::make_unique<bot::Autoplay>(world, static_cast<int>(*options_.autoplay),
                                        options_.seed.value_or(0) ^ kBotSeedSalt, options_.record);
  world.LoadScene(0);
  game::ShowSaveNotice(world);
  int code = options_.headless ? runHeadless(world) : runWindow(world);
  if (autoplay_) {
    autoplay_->finish();
    if (code == 0) code = autoplay_->exitCode();
  }
  report(world);
  autoplay_.reset();  // it holds the world, which ends here
  return code;
}

int Runner::runHeadless(engine::World& world) {
  if (options_.screenshot || !options_.screenshotsAt.empty())
    engine::logWarn("casecraft: screenshots need a window; ignored");
  // The bot ends its run itself, after its orders or when it is stuck.
  const int64_t frames = options_.frames.value_or(autoplay_ ? std::numeric_limits<int64_t>::max()
                                                            : kHeadlessDefaultFrames);
  // No GPU: cameras are read back on the CPU.
  engine::ScopedSceneCapture capture(engine::softwareCapture);
  for (int64_t i = 0; i < frames && !world.quitRequested(); ++i) {
    beforeStep();
    world.step(kHeadlessFrame);
    waitForDownloads();
  }
  return 0;
}

int Runner::runWindow(engine::World& world) {
  engine::WindowConfig config = phoneShapedWindow();
  if (options_.size) config = {options_.size->width, options_.size->height};
  auto window = engine::Window::create(config);
  if (!window) return 1;
  const int fps = frameRateCap();
  if (fps > 0) engine::logInfo("window: frames capped at {} a second", fps);
  FrameLimiter limiter(fps);
  if (engine::settings().getBool("audio.output", true))  // headless runs keep the silent device
    game::installSoundDevice(std::make_unique<engine::AudioDevice>());
  auto renderer = engine::Renderer::create(*window);
  if (!renderer) return 1;
  engine::SceneRenderer scene(*renderer);
  scene.addItemSource(engine::appendParticleItems);
  engine::addInterfaceOverlay(scene);
  engine::ScopedSceneCapture capture(
      [&scene](engine::World& w, const engine::CameraComponent& c, int width, int height) {
        return scene.capture(w, c, width, height);
      });
  // Without --frames the window runs until its last picture, or until it is closed (0: no last
  // frame); the bot ends its run itself.
  const int64_t lastFrame = options_.frames.value_or(
      std::max(options_.screenshot && !autoplay_ ? kScreenshotDefaultFrames : 0,
               lastShotFrame(options_.screenshotsAt)));
  bool quit = false;
  // A replayed run (a script or the bot) plays its own input on the virtual clock. The window's
  // pointer and keys are left out: a pointer event from the display (the window opening under the
  // pointer, say) that lands between a scripted press and its release cancels the click.
  const bool replayed = options_.script.has_value() || autoplay_;
  LaunchTimes launch;
  auto last = std::chrono::steady_clock::now();
  int64_t frame = 1;
  for (; !quit && !world.quitRequested() && (lastFrame == 0 || frame <= lastFrame); ++frame) {
    engine::Screen::width = window->width();
    engine::Screen::height = window->height();
    for (const engine::InputEvent& e : window->pollEvents()) {
      if (e.type == engine::InputEventType::Quit) quit = true;
      if (!replayed && e.type != engine::InputEventType::Quit &&
          e.type != engine::InputEventType::Resize)
        feed(world.input(), e, window->height());
    }
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
    last = now;
    beforeStep();
    // A scripted or bot run keeps the virtual clock, so its frame numbers fall at the same game
    // times.
    world.step(replayed ? kHeadlessFrame : dt);
    if (replayed) waitForDownloads();
    scene.draw(world);
    launch.drawn(world);
    const bool ending = frame == lastFrame || world.quitRequested();
    if (ending && options_.screenshot && !window->screenshot(*options_.screenshot)) return 1;
    for (const engine::FrameShot& shot : options_.screenshotsAt)
      if (shot.frame == frame && !window->screenshot(shot.file)) return 1;
    if (autoplay_ && options_.screenshot)
      if (const auto moment = autoplay_->shotDue())
        window->screenshot(momentShot(*options_.screenshot, *moment));
    window->present();
    limiter.wait();
  }
  return missedShots(options_.screenshotsAt, frame - 1) ? 1 : 0;
}

void Runner::beforeStep() {
  if (autoplay_) autoplay_->beforeStep();
}

void Runner::report(const engine::World& world) const {
  std::printf("casecraft: %lld frames, state %016llx\n",
              static_cast<long long>(world.time().frameCount),
              static_cast<unsigned long long>(stateDigest(world)));
}

uint64_t stateDigest(const engine::World& world) {
  // FNV-1a over what a run leaves behind: the active scene, then each object's name, activity and
  // rounded pose.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i)
      h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  };
  const engine::SceneInfo& scene = world.activeScene();
  const int32_t index = scene.buildIndex;
  mix(&index, sizeof index);
  mix(scene.name.data(), scene.name.size());
  for (const engine::GameObject* o : world.allObjects()) {
    mix(o->name().data(), o->name().size());
    const bool active = o->activeInHierarchy();
    mix(&active, 1);
    const glm::vec3 p = o->transform().position();
    const glm::quat q = o->transform().rotation();
    const int32_t rounded[] = {static_cast<int32_t>(std::lround(p.x * 1000)),
                               static_cast<int32_t>(std::lround(p.y * 1000)),
                               static_cast<int32_t>(std::lround(p.z * 1000)),
                               static_cast<int32_t>(std::lround(q.w * 1000)),
                               static_cast<int32_t>(std::lround(q.x * 1000)),
                               static_cast<int32_t>(std::lround(q.y * 1000)),
                               static_cast<int32_t>(std::lround(q.z * 1000))};
    mix(rounded, sizeof rounded);
  }
  return h;
}

}  // namespace app
