#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "game/modes/yeti/fillLiquid.h"

namespace game {

class SyringeAni;

// A liquid insert: its compartments filled one after the other while the pointer is held, the
// syringe moved to the next one as each is full.
class glass {
 public:
  struct Hooks {
    std::function<void(glm::vec3)> switchSyringe;  // event SwitchSyringe
    std::function<void()> playDrip;                // the "Drip" loop
    std::function<void()> pauseDrip;
    std::function<bool()> recommendShowing;
    std::function<void(int colorId)> colourUsed;
    std::function<void(int colorId)> revoke;  // the StateSyringe recommendation of this id
  };

  explicit glass(Hooks hooks = {}) : hooks_(std::move(hooks)) {}

  std::vector<fillLiquid*> liquids;   // content, in filling order
  std::vector<glm::vec3> liquidsPos;  // content: one syringe position per compartment
  int liquidIndex = 0;
  bool fillOver = false;
  int colorId = 0;
  SyringeAni* syringeAni = nullptr;
  bool isSoundPlaying = false;
  bool isFinishRecommend = false;

  // The syringe to the first compartment.
  void Start();
  // One frame of the pointer: `held` down, `released` let go this frame, `overUI` over the
  // interface.
  void Update(float dt, bool held, bool released, bool overUI);
  // The current compartment empties and takes the colour; so does the syringe.
  void ChangeColor(const Rgba& colour);
  void ClearRecommend(int id);
  void OffLiquid();

 private:
  void moveOn();
  void stopSyringe();

  Hooks hooks_;
};

}  // namespace game
