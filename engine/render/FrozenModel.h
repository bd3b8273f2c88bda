#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Transform;
class World;

// An object tree frozen as it looks at one moment: the poses, meshes and materials of its active
// parts, with each picture its materials show copied once. The copies never change, so painting
// that goes on in the original's surfaces (the next level reusing them) does not reach a view,
// and every view shows the same copies instead of copying them again.
class FrozenModel : public std::enable_shared_from_this<FrozenModel> {
 public:
  // The root's own rotation is not kept: a view stands upright under its parent.
  static std::shared_ptr<const FrozenModel> freeze(const GameObject& root);

  // A new object tree showing the model under `parent` (none: the scene root), at local position
  // zero; its root carries a FrozenModelView that keeps the pictures alive.
  GameObject* makeView(World& world, Transform* parent = nullptr) const;

  const std::string& name() const { return parts_.front().name; }
  size_t partCount() const { return parts_.size(); }
  size_t textureCount() const { return images_.size(); }
  // Memory the frozen pictures hold, whatever the number of views.
  size_t textureBytes() const;

 private:
  struct Renderer {
    std::shared_ptr<const Mesh> mesh;
    Material material;
    MaterialPropertyBlock properties;
    std::optional<int> renderQueue;
    int sortingOrder = 0;
  };
  struct Part {
    std::string name, tag;
    int parent = -1;  // index into parts_, -1 for the root
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::optional<Renderer> renderer;
  };

  void add(const GameObject& object, int parent, std::map<const Image*, Image*>& copies);
  void freezeSlots(PropertySet& set, std::map<const Image*, Image*>& copies);

  std::vector<Part> parts_;
  std::vector<std::unique_ptr<Image>> images_;
};

// On the root of each view: what it shows. Views of one model share its pictures through it.
class FrozenModelView : public Component {
 public:
  std::shared_ptr<const FrozenModel> model;
};

}  // namespace engine
