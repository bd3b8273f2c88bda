#pragma once

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Input.h"

namespace app::bot {

// Gestures played as a player's input: fed through world.input().feed() one frame at a time, in
// screen pixels from the bottom left (the same path window events and --script lines take).
class Hands {
 public:
  bool idle() const;       // nothing queued
  void tap(glm::vec2 at);  // down, up two frames later, then a short pause
  void drag(const std::vector<glm::vec2>& path,
            int framesPerPoint = 1);  // held press along the path
  void wait(int frames);
  void feed(engine::Input& input);  // called by the bot once before each world step
  // Sees each event as it is fed (a recording of the bot's input).
  std::function<void(const engine::RawInputEvent&)> onFeed;

  static constexpr int kTapPause = 6;

 private:
  using Frame = std::vector<engine::RawInputEvent>;
  void push(Frame frame) { frames_.push_back(std::move(frame)); }

  std::deque<Frame> frames_;
};

// A held zig-zag over the screen rectangle from `from` to `to`: `rows` rows of `steps` moves.
std::vector<glm::vec2> sweep(glm::vec2 from, glm::vec2 to, int rows, int steps);

// A held spiral widening from `centre` to the half sizes `reach`: `turns` turns in `steps` moves.
std::vector<glm::vec2> spiral(glm::vec2 centre, glm::vec2 reach, int turns, int steps);

}  // namespace app::bot
