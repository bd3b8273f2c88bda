#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

// The loading page of scene 0: creates the preload object (in bundle mode once the first bundles
// are in, from the bundle "readinfoobj", else the built-in one), fills its bar over two seconds,
// restores the saved state once per process, then opens the first craft scene on a first launch
// or the shop otherwise. In bundle mode the full bar waits for the content downloads, and a failed
// download is shown on noticeText. When a level was already completed in this process it moves on
// at once.
class LoadCanvas : public engine::Component {
 public:
  static constexpr float kFillSeconds = 2.0f;

  engine::Ref<engine::Slider> sliderAni;  // editor: the progress bar, 0 to 1
  engine::Ref<engine::Text> noticeText;   // editor: where a download failure is told

  void start() override;
  void update() override;

  bool finished() const { return finished_; }

 private:
  void loadPreload();
  // The preload object exists, has started and no content download is running.
  bool contentReady() const;
  void showNotice();
  void setBar(float value);
  void finish();

  float timer_ = 0.0f;
  bool finished_ = false;
  bool preloadMade_ = false;
  bool noticeShown_ = false;
  int64_t preloadFrame_ = 0;
};

}  // namespace game
