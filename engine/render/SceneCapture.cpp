/*
 * Holds one capture function shared by the whole program; scoped objects swap theirs in and put
 * the earlier one back, so they must nest.
 */
#include "engine/render/SceneCapture.h"

#include <utility>

namespace engine {
namespace {

SceneCaptureFn& installed() {
  static SceneCaptureFn capture;
  return capture;
}

}  // namespace

const SceneCaptureFn& sceneCapture() {
  return installed();
}

ScopedSceneCapture::ScopedSceneCapture(SceneCaptureFn capture)
    : previous_(std::exchange(installed(), std::move(capture))) {}

ScopedSceneCapture::~ScopedSceneCapture() {
  installed() = std::move(previous_);
}

}  // namespace engine
