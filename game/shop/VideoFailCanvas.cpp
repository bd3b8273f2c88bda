/*
 * Reads the last rewarded-video result once, at start, to choose the picture, then has a world
 * timer tied to this component's life destroy the whole object.
 */
#include "game/shop/VideoFailCanvas.h"

#include "engine/scene/World.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShowHide.h"

namespace game {

void VideoFailCanvas::start() {
  const bool watched = rewardedVideo().IsAdSuccess;
  setShown(videoSuccessGameObject, watched);
  setShown(videoFailGameObject, !watched);
  StartDestroy();
}

void VideoFailCanvas::StartDestroy() {
  world().after(life(), kShowSeconds, [this] { DestroyAfterDelay(); });
}

void VideoFailCanvas::DestroyAfterDelay() {
  world().Destroy(&gameObject());
}

}  // namespace game
