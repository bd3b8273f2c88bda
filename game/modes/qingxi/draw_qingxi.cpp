/*
 * Paints sponge stamps into a wipe mask and decides from the mask's red bytes when the case counts
 * as clean. Start blackens the mask; then Update, called once a frame, stamps at the hit, plays or
 * pauses the wipe sound and at intervals calls measure. When the measured share reaches the
 * phone's threshold, the second mask turns white, the completed hook runs and later updates return
 * at once.
 */
#include "game/modes/qingxi/draw_qingxi.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace game {
namespace {

constexpr engine::Color32 kBlack{0, 0, 0, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};

void call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

// A missing mask becomes an empty image, so the other methods can dereference rt1_ and rt2_
// without a null check.
draw_qingxi::draw_qingxi(std::shared_ptr<engine::Image> mask,
                         std::shared_ptr<engine::Image> doneMask, const engine::Image* brushShape,
                         Hooks hooks)
    : rt1_(mask ? std::move(mask) : std::make_shared<engine::Image>()),
      rt2_(doneMask ? std::move(doneMask) : std::make_shared<engine::Image>()),
      brush_(brushShape),
      hooks_(std::move(hooks)) {
  if (rt1_->empty()) engine::logWarn("draw_qingxi: no wipe mask; the wipe never completes");
  if (!brushShape) engine::logWarn("draw_qingxi: no sponge stamp; wiping leaves no trace");
}

void draw_qingxi::Start() {
  rt1_->fill(kBlack);
  rt1_->markAllDirty();
  if (hooks_.wiped) hooks_.wiped({0, 0, rt1_->width(), rt1_->height()});
}

void draw_qingxi::SetBrushColor(int index) {
  if (index < 0 || index >= static_cast<int>(list_color.size())) {
    engine::logWarn("draw_qingxi: no sponge tint {} among {}", index, list_color.size());
    return;
  }
  brush_color = list_color[index];
}

void draw_qingxi::FillAll() {
  rt2_->fill(kWhite);
  rt2_->markAllDirty();
}

int draw_qingxi::threshold(int phone) const {
  if (phone >= 0 && phone < static_cast<int>(cleanlinessList.size())) return cleanlinessList[phone];
  // A bad index does not stop the wipe: the front entry serves, or 30 when the list is empty. The
  // warning comes back with each measurement.
  const int fallback = cleanlinessList.empty() ? 30 : cleanlinessList.front();
  engine::logWarn("draw_qingxi: no threshold for dirty phone {} among {}; {} % is used", phone,
                  cleanlinessList.size(), fallback);
  return fallback;
}

int draw_qingxi::CalWuZiPercent() const {
  const int64_t texels = static_cast<int64_t>(rt1_->width()) * rt1_->height();
  const int64_t samples = texels / 100;
  // A mask under 100 texels has no sample to measure by.
  if (samples == 0) return 0;
  int64_t wiped = 0;
  // A 64 by 64 mask has 4096 texels, so samples is 40, but the loop reads 41 of them, from 0 to
  // 4000. Fully wiped, that gives 4100 / 40 = 102 before the cap.
  for (int64_t i = 0; i < texels; i += 100) {
    const int x = static_cast<int>(i % rt1_->width()), y = static_cast<int>(i / rt1_->width());
    // Any red above zero counts, so a faint stamp weighs as much as a full one.
    wiped += rt1_->getBottomUp(x, y).r != 0;
  }
  // Whole numbers, so that 57 of 100 reads 57 and not 56.99; the samples run one past the
  // rounded-down count on some sizes, which must not read over 100.
  return static_cast<int>(std::min<int64_t>(wiped * 100 / samples, 100));
}

void draw_qingxi::stamp(glm::vec2 uv) {
  if (!brush_.shape() || rt1_->empty()) return;
  const std::optional<TexelPoint> at = mapTexel(uv, rt1_->width(), rt1_->height());
  if (!at) return;
  const engine::PixelRect changed = brush_.stamp(*rt1_, at->x, at->y, brushSize, brush_color);
  if (!changed.empty() && hooks_.wiped) hooks_.wiped(changed);
}

void draw_qingxi::pause() {
  isPlaySound = false;
  call(hooks_.pauseWipe);
}

void draw_qingxi::Update(bool held, bool released, std::optional<glm::vec2> hit, float dt,
                         int phone) {
  if (cleanComplete) return;
  if (held) {
    if (hit) {
      // A hit restarts the count, so only an unbroken half second of misses pauses the sound: at
      // 0.125 s a frame, the fourth miss in a row.
      missTime_ = 0.0f;
      if (!isPlaySound && !isPlaySoundEnd) {
        isPlaySound = true;
        call(hooks_.playWipe);
      }
      if (canDraw) stamp(*hit);
    } else if (isPlaySound && (missTime_ += dt) >= kMissSilence) {
      missTime_ = 0.0f;
      pause();
    }
  }
  // Runs on a release even if no sound was started, so the pauseWipe hook has to accept repeated
  // calls.
  if (released) pause();
  // Counts frames whether or not the finger is down, so a wipe can also complete just after it was
  // let go.
  if (++timer_ > kMeasureEvery) {
    timer_ = 0;
    measure(phone);
  }
}

void draw_qingxi::measure(int phone) {
  percent = static_cast<float>(CalWuZiPercent());
  if (percent < static_cast<float>(threshold(phone))) return;
  FillAll();
  // Both flags are set before the hooks run, so a hook that calls back into Update finds the wipe
  // finished.
  cleanComplete = true;
  isPlaySoundEnd = true;
  pause();
  call(hooks_.completed);
}

}  // namespace game
