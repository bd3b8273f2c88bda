/*
 * Queues gestures as lists of input events, one list per frame, and plays them back one list per
 * feed() call. An empty list is a frame in which nothing happens, which is how pauses and held
 * presses keep their length. sweep() and spiral() build point paths for drag().
 */
#include "app/bot/Hands.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace app::bot {
namespace {

engine::RawInputEvent mouse(engine::RawInputEvent::Type type, glm::vec2 at) {
  engine::RawInputEvent e;
  e.type = type;
  e.position = at;
  return e;
}

}  // namespace

bool Hands::idle() const {
  return frames_.empty();
}

// Takes nine frames in all: down, a held frame, up, then the six of kTapPause, so idle() stays
// false until the pause is over.
void Hands::tap(glm::vec2 at) {
  using T = engine::RawInputEvent::Type;
  push({mouse(T::MouseMove, at), mouse(T::MouseDown, at)});
  push({});
  push({mouse(T::MouseUp, at)});
  wait(kTapPause);
}

void Hands::drag(const std::vector<glm::vec2>& path, int framesPerPoint) {
  using T = engine::RawInputEvent::Type;
  if (path.empty()) return;
  // With 3 frames per point, each move is followed by two empty frames; the first point is not
  // held longer.
  const int hold = std::max(framesPerPoint, 1);
  push({mouse(T::MouseMove, path.front()), mouse(T::MouseDown, path.front())});
  for (size_t i = 1; i < path.size(); ++i) {
    push({mouse(T::MouseMove, path[i])});
    for (int k = 1; k < hold; ++k) push({});
  }
  push({mouse(T::MouseUp, path.back())});
  wait(kTapPause);
}

void Hands::wait(int frames) {
  for (int i = 0; i < frames; ++i) push({});
}

void Hands::feed(engine::Input& input) {
  if (frames_.empty()) return;
  for (engine::RawInputEvent& e : frames_.front()) {
    // The callback has to see the event before it is moved into the input.
    if (onFeed) onFeed(e);
    input.feed(std::move(e));
  }
  frames_.pop_front();
}

std::vector<glm::vec2> sweep(glm::vec2 from, glm::vec2 to, int rows, int steps) {
  rows = std::max(rows, 1);
  steps = std::max(steps, 1);
  std::vector<glm::vec2> path;
  path.reserve(static_cast<size_t>(rows) * (steps + 1));
  for (int r = 0; r < rows; ++r) {
    // A single row stays at from.y, which also avoids dividing by zero.
    const float y = rows == 1 ? from.y : from.y + (to.y - from.y) * r / (rows - 1);
    const bool forward = r % 2 == 0;
    for (int s = 0; s <= steps; ++s) {
      // Odd rows run backwards, so the finger drops straight to the next row without crossing the
      // area.
      const float t = static_cast<float>(forward ? s : steps - s) / steps;
      path.push_back({from.x + (to.x - from.x) * t, y});
    }
  }
  return path;
}

std::vector<glm::vec2> spiral(glm::vec2 centre, glm::vec2 reach, int turns, int steps) {
  steps = std::max(steps, 1);
  std::vector<glm::vec2> path;
  path.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = t * 2.0f * glm::pi<float>() * static_cast<float>(turns);
    // The radius grows evenly with t, and an unequal reach gives an ellipse. The last point is
    // centre plus reach.x, level with the centre.
    path.push_back(centre + t * reach * glm::vec2(std::cos(a), std::sin(a)));
  }
  return path;
}

}  // namespace app::bot
