/*
 * Builds a step panel's progress bar from two images, a fixed track and a fill inside it, and
 * shows progress by changing only the fill's width.
 */
#include "assets/scenes/ProgressBar.h"

#include <algorithm>

#include "assets/pages/PageParts.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace assets {
namespace {
constexpr float kWidth = 800.0f;
}  // namespace

engine::RectTransform* addProgressBar(engine::World& world, engine::GameObject& panel) {
  engine::GameObject& track =
      makeImage(world, "Progress", panel, {{0.5f, 0.5f}, {kWidth, 50.0f}, {0.0f, 30.0f}}, "",
                {0.85f, 0.80f, 0.90f, 1.0f})
          ->gameObject();
  engine::UiImage* fill = makeImage(world, "Fill", track, {{0.0f, 0.5f}, {0.0f, 50.0f}, {}}, "",
                                    {0.45f, 0.80f, 0.45f, 1.0f});
  auto* rect = fill->GetComponent<engine::RectTransform>();
  // With the pivot on its left edge the fill grows to the right only, not both ways from the
  // anchor.
  rect->pivot = {0.0f, 0.5f};
  return rect;
}

void setProgressBar(engine::RectTransform* fill, float fraction) {
  // A fraction of 0.25 gives a width of 200 out of 800, and 1.3 gives 800.
  if (fill) fill->sizeDelta.x = kWidth * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace assets
