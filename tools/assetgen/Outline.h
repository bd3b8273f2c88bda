#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace assetgen {

// A closed outline in unit coordinates (y up, counter-clockwise, largest radius about 1), shared
// by the pictures and the meshes so that a 3D sticker's texture lines up with its mesh. Every
// outline here is star-shaped about the origin, so a fan from the origin fills it.
using Outline = std::vector<glm::vec2>;

enum class OutlineKind { Circle, Heart, Star, Flower, Cloud, Drop, RoundSquare, Gem };

Outline makeOutline(OutlineKind kind, int samples = 96);
// Largest distance of any point from the origin.
float outlineRadius(const Outline& o);

}  // namespace assetgen
