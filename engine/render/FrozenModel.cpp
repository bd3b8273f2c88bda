/*
 * Flattens an object tree into a list of parts and builds new trees from that list. Freezing walks
 * active children depth first and gives each picture one private copy, found again through a map
 * that lives only for that walk. Building a view replays the list in order and points its
 * renderers at those same copies.
 */
#include "engine/render/FrozenModel.h"

#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

std::shared_ptr<const FrozenModel> FrozenModel::freeze(const GameObject& root) {
  auto model = std::shared_ptr<FrozenModel>(new FrozenModel);
  std::map<const Image*, Image*> copies;
  model->add(root, -1, copies);
  // The root's position and rotation are dropped, but its scale stays part of the model.
  Part& top = model->parts_.front();
  top.position = glm::vec3(0.0f);
  top.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return model;
}

void FrozenModel::add(const GameObject& object, int parent,
                      std::map<const Image*, Image*>& copies) {
  const Transform& t = object.transform();
  Part part{object.name(),     object.tag(),      parent,         object.layer(),
            t.localPosition(), t.localRotation(), t.localScale(), std::nullopt};
  // An object without a visible mesh still becomes a part, since its children need it as their
  // parent.
  if (const MeshRenderer* r = object.GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh) {
    part.renderer = Renderer{r->mesh, r->material, r->properties, r->renderQueue, r->sortingOrder};
    freezeSlots(part.renderer->material.properties, copies);
    freezeSlots(part.renderer->properties, copies);
  }
  // Taken before the children are added, so a parent's index is always lower than its children's;
  // makeView relies on this.
  const int index = static_cast<int>(parts_.size());
  parts_.push_back(std::move(part));
  for (const Transform* child : t.children())
    if (child->gameObject().activeSelf()) add(child->gameObject(), index, copies);
}

void FrozenModel::freezeSlots(PropertySet& set, std::map<const Image*, Image*>& copies) {
  for (auto& [name, slot] : set.textures) {
    if (!slot.image) continue;
    // A picture used by several slots or parts is copied at its first use and looked up
    // afterwards, so sharing in the original is kept.
    auto [it, fresh] = copies.try_emplace(slot.image, nullptr);
    if (fresh) {
      images_.push_back(std::make_unique<Image>(*slot.image));
      images_.back()->markAllDirty();  // a new picture for the renderer: uploaded whole
      it->second = images_.back().get();
    }
    slot.image = it->second;
  }
}

size_t FrozenModel::textureBytes() const {
  size_t bytes = 0;
  for (const auto& image : images_) bytes += image->byteSize();
  return bytes;
}

GameObject* FrozenModel::makeView(World& world, Transform* parent) const {
  std::vector<GameObject*> made;
  made.reserve(parts_.size());
  for (const Part& part : parts_) {
    GameObject* o = world.CreateGameObject(part.name);
    o->setTag(part.tag);
    o->setLayer(part.layer);
    // Parents come earlier in the list, so the parent's object has already been made.
    Transform* above = part.parent < 0 ? parent : &made[part.parent]->transform();
    if (above) o->transform().SetParent(above, false);
    o->transform().setLocalPosition(part.position);
    o->transform().setLocalRotation(part.rotation);
    o->transform().setLocalScale(part.scale);
    if (part.renderer) {
      auto* r = o->AddComponent<MeshRenderer>();
      r->mesh = part.renderer->mesh;
      r->material = part.renderer->material;
      r->properties = part.renderer->properties;
      r->renderQueue = part.renderer->renderQueue;
      r->sortingOrder = part.renderer->sortingOrder;
    }
    made.push_back(o);
  }
  // The materials point at pictures the model owns, so the view holds a share of it.
  made.front()->AddComponent<FrozenModelView>()->model = shared_from_this();
  return made.front();
}

}  // namespace engine
