#pragma once

namespace engine {
class World;
}

namespace assets {

// Page 11, the notice after a rewarded video: watched or not.
void registerVideoFailPage(engine::World& world);

}  // namespace assets
