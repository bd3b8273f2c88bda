/*
 * Makes objects for display: either a copy of an existing piece or a blank model with its dirt
 * showing. copyPiece walks the original tree through copyTree, which rebuilds names, tags, layers,
 * poses and mesh renderers and calls keepPicturesOf on each node, and then resets the pose of the
 * root. showDirtyPhone instead instantiates a template chosen by kind and index.
 */
#include "game/shop/PieceCopy.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Log.h"

#include "engine/render/FrozenModel.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/modes/CaseAni_ctr.h"

namespace game {
namespace {

// Recursive: each copied node becomes the parent of its children's copies. Components other than
// the mesh renderer are left out, except the frozen view that keepPicturesOf adds.
engine::GameObject* copyTree(const engine::GameObject& from, engine::Transform* parent) {
  engine::GameObject* to = from.world().CreateGameObject(from.name());
  to->setTag(from.tag());
  to->setLayer(from.layer());
  to->transform().SetParent(parent, false);
  const engine::Transform& t = from.transform();
  to->transform().setLocalPosition(t.localPosition());
  to->transform().setLocalRotation(t.localRotation());
  to->transform().setLocalScale(t.localScale());
  if (const auto* r = from.GetComponent<engine::MeshRenderer>()) {
    auto* copy = to->AddComponent<engine::MeshRenderer>();
    copy->mesh = r->mesh;
    copy->material = r->material;
    copy->properties = r->properties;
    copy->renderQueue = r->renderQueue;
    copy->sortingOrder = r->sortingOrder;
  }
  keepPicturesOf(from, *to);
  for (const engine::Transform* child : t.children())
    copyTree(child->gameObject(), &to->transform());
  // Set last, when the renderer and the children are already in place; an inactive node is copied
  // too and stays inactive.
  to->SetActive(from.activeSelf());
  return to;
}

}  // namespace

void keepPicturesOf(const engine::GameObject& piece, engine::GameObject& shower) {
  if (const auto* frozen = piece.GetComponent<engine::FrozenModelView>())
    shower.AddComponent<engine::FrozenModelView>()->model = frozen->model;
}

// Only position and rotation are reset; the root keeps the original's local scale.
engine::GameObject* copyPiece(const engine::GameObject& original, engine::Transform* parent) {
  engine::GameObject* copy = copyTree(original, parent);
  copy->transform().setLocalPosition(glm::vec3(0.0f));
  copy->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return copy;
}

// A blank model of the current kind showing its dirt, for a cleaning order.
engine::GameObject* showDirtyPhone(engine::World& world, int32_t index, engine::Transform* parent) {
  static constexpr const char* kFolders[] = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                             "prefabs/Model/Handle"};
  // ModeIndex 5 becomes 2 and so picks the Handle folder.
  const int kind = std::clamp(GameController::Instance()->ModeIndex, 0, 2);
  std::vector<std::string> models = templatePathsUnder(world, kFolders[kind]);
  // By the number in the name, as the game orders its models ("Phone10" after "Phone9").
  std::ranges::stable_sort(models, {}, [](const std::string& path) {
    // rfind gives the last slash, so only "Phone10" of "prefabs/Model/Phone/Phone10" is read and
    // digits in folder names don't count.
    return GameController::GetStringInt(path.substr(path.rfind('/') + 1));
  });
  if (index < 0 || index >= static_cast<int32_t>(models.size())) {
    engine::logWarn("customers: no dirty phone {} among the {} models of {}", index, models.size(),
                    kFolders[kind]);
    return nullptr;
  }
  engine::GameObject* phone = world.Instantiate(models[index], parent);
  if (!phone) return nullptr;
  phone->transform().setLocalPosition(glm::vec3(0.0f));
  phone->transform().setLocalEulerAngles(glm::vec3(0.0f));
  // A model without CaseAni_ctr is still returned, just with no dirt turned on.
  if (auto* stage = phone->GetComponent<CaseAni_ctr>()) {
    stage->ShowBlot(true);
    stage->ShowModelPlane();
  }
  return phone;
}

}  // namespace game
