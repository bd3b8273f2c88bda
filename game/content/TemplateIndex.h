#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/World.h"

namespace game {

// Object templates are C++ builders registered in the world's template registry by resource path.
// The registry answers "is there a template at this path" but cannot list a folder, so the content
// registers its builders through addTemplate, which also records the path here; the folder loaders
// list from this record and keep only paths the world can build.
void addTemplate(engine::World& world, std::string path, engine::TemplateBuilder builder);

// Recorded paths under `folder` (any depth) that `world` can build, ordered by their last path
// component (ties by path), as the built-in resources order a folder.
std::vector<std::string> templatePathsUnder(engine::World& world, std::string_view folder);

// Forgets the recorded paths; for tests that register their own content.
void clearTemplateIndex();

}  // namespace game
