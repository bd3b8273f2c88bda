/*
 * Sprays a list of surfaces through stencil masks, one layer at a time, and measures how much of
 * each open area is covered. Update stamps where the nozzle ray hits, has CalculatePercent refresh
 * paintPercent at intervals, and on finger release reports a finished layer through the hooks.
 * Coverage is judged against rtColor32, so GetOriColor has to sample a layer before it is sprayed.
 */
#include "game/paint/SprayPaintTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "game/paint/PaintSurface.h"

namespace game {
namespace {

constexpr engine::Color32 kGrey{128, 128, 128, 255};
constexpr int kBackgroundTexel = 10;  // sampled from the bottom-left corner
constexpr int kHandleModel = 2;

template <typename F>
void call(const std::function<F>& f, auto&&... args) {
  if (f) f(args...);
}

}  // namespace

SprayPaintTemplate::SprayPaintTemplate(std::vector<engine::Image*> layers,
                                       const engine::Image* brushShape,
                                       const PaintColorMap& catalogue, int modelIndex, Hooks hooks,
                                       Rules rules)
    : rtList(std::move(layers)),
      curModelIndex(modelIndex),
      hooks_(std::move(hooks)),
      rules_(rules) {
  if (rules_.isInstance) {
    if (instance_) engine::logWarn("SprayPaintTemplate: a second painter replaces the Instance");
    instance_ = this;
  }
  for (engine::Image* rt : rtList)
    if (rt) rt->fill(kGrey);
  // With colourKeysOnly set, only ids from 0 to kColourKeys - 1 get in; entries without a colour
  // are left out either way.
  for (const auto& [id, colour] : catalogue)
    if (colour && (!rules_.colourKeysOnly || (id >= 0 && id < kColourKeys)))
      SprayPaintColorDic.set(id, colour);
  if (!SprayPaintColorDic.empty()) {
    curColorId = SprayPaintColorDic.front().first;
    brush_color = SprayPaintColorDic.front().second->OriginColor;
  }
  if (!brushShape) engine::logWarn("SprayPaintTemplate: no brush; nothing will be sprayed");
  // Built even without a shape, so brush_ is never null after construction; Update tests shape()
  // before it stamps.
  brush_ = std::make_unique<Brush>(brushShape);
}

SprayPaintTemplate::~SprayPaintTemplate() {
  if (instance_ == this) instance_ = nullptr;
}

std::optional<int> SprayPaintTemplate::CalRtWhite(const engine::Image& surface,
                                                  const engine::Image& mask,
                                                  engine::Color32 background) {
  // One index walks both pixel arrays below, so the sizes must be equal.
  if (surface.width() != mask.width() || surface.height() != mask.height()) return std::nullopt;
  const size_t n = static_cast<size_t>(mask.width()) * mask.height();
  const engine::Color32* s = surface.data();
  const engine::Color32* m = mask.data();
  int64_t open = 0, painted = 0;
  for (size_t i = 0; i < n; ++i) {
    if (m[i] != kOpen) continue;
    ++open;
    // Adds 1 when any of red, green or blue differs from the background; alpha does not count.
    painted += s[i].r != background.r || s[i].g != background.g || s[i].b != background.b;
  }
  if (open == 0) return std::nullopt;
  // Rounds down: 150 painted of 200 open gives 75, and 199 of 200 gives 99.
  return static_cast<int>(painted * 100 / open);
}

void SprayPaintTemplate::OnEnable() {
  paintPercent = 0;
  timerCalmoban = 0;
}

// Scales p in place, so the caller's progress is the scaled figure. On the handle a raw 45 doubles
// to 90 and is complete. With handleFactorBySet, set 8 needs 23 (92; 22 gives 88) and set 7 needs
// 26 (91; 25 gives 87.5). Other models need 96 unscaled.
bool SprayPaintTemplate::complete(float& p) const {
  if (curModelIndex == kHandleModel) {
    // The handle's stencil covers only part of the grip's surface.
    if (!rules_.handleFactorBySet)
      p *= 2.0f;
    else
      p *= curTemplateId == 8 ? 4.0f : curTemplateId == 7 ? 3.5f : 2.0f;
    return p >= 90.0f;
  }
  return p >= 96.0f;
}

void SprayPaintTemplate::CalculatePercent() {
  if (!layerInRange() || curRTIndex >= int(list_mobanT.size())) return;
  const engine::Image* surface = rtList[curRTIndex];
  const engine::Image* mask = list_mobanT[curRTIndex];
  std::optional<int> raw = surface && mask ? CalRtWhite(*surface, *mask, rtColor32) : std::nullopt;
  if (!raw) {
    // A layer that cannot be measured must not hold the player on it for ever.
    engine::logWarn(
        "SprayPaintTemplate: layer {} of set {} has no open texel or a mask of another size; "
        "it counts as sprayed",
        curRTIndex, curTemplateId);
    raw = 100;
  }
  float p = static_cast<float>(*raw);
  // Raises a complete layer to exactly 100, the value Update waits for on release: a raw 96 fills
  // the slider.
  paintPercent = complete(p) ? 100.0f : p;
  call(hooks_.setSlider, std::min(paintPercent / 100.0f, 1.0f));
}

void SprayPaintTemplate::GetOriColor() {
  const engine::Image* surface = layerInRange() ? rtList[curRTIndex] : nullptr;
  // Reading column and row 10 needs at least 11 texels each way.
  if (!surface || surface->width() <= kBackgroundTexel || surface->height() <= kBackgroundTexel) {
    engine::logWarn("SprayPaintTemplate: layer {} is too small to sample; grey is its background",
                    curRTIndex);
    rtColor32 = kGrey;
    return;
  }
  rtColor32 = surface->getBottomUp(kBackgroundTexel, kBackgroundTexel);
}

void SprayPaintTemplate::ChangeMainTColor(int colorIndex) {
  const PaintColorRef* entry = SprayPaintColorDic.find(colorIndex);
  if (!entry || !*entry) return;
  curColorId = colorIndex;
  brush_color = (*entry)->OriginColor;
  call(hooks_.showCanColour, colorIndex);
}

void SprayPaintTemplate::Update(const FingerInput& finger, bool pointerOverUI,
                                const PaintRay& nozzleRay) {
  if (finger.held && canDraw && !pointerOverUI && layerInRange()) {
    if (const auto uv = nozzleRay ? nozzleRay() : std::nullopt) {
      if (hooks_.sprayLooping && !hooks_.sprayLooping() && hooks_.canFollowsFinger &&
          hooks_.canFollowsFinger())
        call(hooks_.playSprayLoop);
      // Holds each colour once, however many strokes use it.
      if (std::ranges::find(colorIdList, curColorId) == colorIdList.end())
        colorIdList.push_back(curColorId);
      if (hooks_.isShowRecommend && hooks_.isShowRecommend())
        call(hooks_.reportRecommendClick, curColorId);
      engine::Image& surface = *rtList[curRTIndex];
      if (const auto t = mapTexel(*uv, surface.width(), surface.height()); t && brush_->shape()) {
        const engine::PixelRect written =
            brush_->stamp(surface, t->x, t->y, brushScale, brush_color);
        if (onStamped) onStamped(curRTIndex, written);
      }
    }
  }
  // Measuring walks the whole surface, so it is not done each frame. The counter also climbs while
  // canDraw is false, so a due measurement comes as soon as drawing is allowed again.
  if (++timerCalmoban > kMeasureEvery && canDraw && curRTIndex < int(list_mobanT.size())) {
    timerCalmoban = 0;
    CalculatePercent();
  }
  if (!finger.released || !canDraw) return;
  if (hooks_.sprayLooping && hooks_.sprayLooping()) call(hooks_.pauseSprayLoop);
  if (paintPercent < 100.0f) return;
  if (rules_.advancesLayer) {
    // Zeroed with the step to the next layer; otherwise another release before the next
    // measurement would finish that layer too.
    paintPercent = 0;
    ++curRTIndex;
  }
  call(hooks_.playTear);
  if (rules_.vibrate) call(hooks_.vibrate, 500);
  call(hooks_.templateOut);
}

}  // namespace game
