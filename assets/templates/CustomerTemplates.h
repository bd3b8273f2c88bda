#pragma once

#include <memory>
#include <string>

#include "game/shop/RoleAnimator.h"

namespace engine {
class World;
}

namespace assets {

// The sixteen customers of the shop, "prefabs/Role/Role1" to "Role16", the flash they hold when
// photographing, and the digit of the shop's number rows.
inline constexpr int kCustomerCount = 16;
inline constexpr const char* kCustomerFolder = "prefabs/Role";
inline constexpr const char* kPhotoLight = "prefabs/Role/Effect/PhotoLight";
inline constexpr const char* kShopDigit = "prefabs/Shop/Digit";
std::string customerTemplate(int index);  // 0-based

// Every state a customer's animator knows, with its clip events.
std::shared_ptr<const game::AnimationClips> customerClips();

void registerCustomerTemplates(engine::World& world);

}  // namespace assets
