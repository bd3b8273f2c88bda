#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class GluePaint;
}

namespace assets {

inline constexpr const char* kGlueBottleFolder = "prefabs/daoju/jiaoshui";
inline constexpr const char* kDryerFolder = "prefabs/daoju/chuifengji";
inline constexpr const char* kMarkPenPath = "prefabs/daoju/mark/MarkPen";

// Where the tools stand when they are made: under the craft camera of the working pose, their
// working ends just over a phone or flat case there (they keep that height while they follow the
// finger, so make them once the camera has arrived).
inline constexpr glm::vec3 kToolOrigin{1.663f, 1.479f, 2.2339f};

// The hand tools of the craft steps, one glue bottle "prefabs/daoju/jiaoshui/JiaoShuiN" and one
// dryer "prefabs/daoju/chuifengji/ChuiFengJiN" per item of the shop's pens and dryers, and the
// marker pen: each with its hand tool and its painter, drawing into the paint targets.
void registerToolTemplates(engine::World& world);

// The glue painter of a glue bottle made from these templates (on its child 1), or nothing.
game::GluePaint* bottleGluePainter(engine::GameObject* bottle);

}  // namespace assets
