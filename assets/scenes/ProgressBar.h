#pragma once

namespace engine {
class GameObject;
class RectTransform;
class World;
}  // namespace engine

namespace assets {

// A step panel's progress bar across the middle of the panel; its fill is returned.
engine::RectTransform* addProgressBar(engine::World& world, engine::GameObject& panel);
// The fill drawn to `fraction` of the bar (clamped to 0..1); nothing without a bar.
void setProgressBar(engine::RectTransform* fill, float fraction);

}  // namespace assets
