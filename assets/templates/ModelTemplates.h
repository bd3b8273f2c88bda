#pragma once

#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace assets {

// Where every blank model asset stands when it is made: the start of its intro.
inline constexpr glm::vec3 kModelOrigin{1.663f, 1.47f, 2.45f};

// Where the parts of a model of a kind (0 phone, 1 flat, 2 handle, 3 bubble case) sit under its
// root, in the root's units.
glm::vec3 modelPartOffset(int kind);

// The blank models staged by the craft modes, one template per mesh of the content pack:
// "prefabs/Model/Phone/PhoneN", "prefabs/Model/Flat/FlatN", "prefabs/Model/Handle/HandleN" and
// "prefabs/paopaoCase/Phone/PaopaoCaseN", each with its stage controller, colour effect and layer
// objects; and the effects they use: "prefabs/Effect/Spark", "prefabs/Effect/CaseEffect",
// "prefabs/Effect/BottomLight".
void registerModelTemplates(engine::World& world);

}  // namespace assets
