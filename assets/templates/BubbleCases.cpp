/*
 * Puts poppable bubbles on a case, at the places a JSON layout in the content pack lists for its
 * body mesh. The layout is read once, on first use, and then shared by all cases and by the
 * pressed look. Each bubble is its own object with a collider on a layer kept for the pressing
 * ray. A missing or broken layout is logged and costs only the bubbles: the case still gets its
 * components.
 */
#include "assets/templates/BubbleCases.h"

#include <map>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "assets/templates/TemplateParts.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/Log.h"
#include "engine/render/SceneRendering.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/modes/paopao/BubblePhone.h"
#include "game/modes/paopao/paopaoCaseItem.h"
#include "game/modes/paopao/paopaoItem.h"

namespace assets {
namespace {

constexpr const char* kLayoutPath = "Data/PopBubbles/Layout";
constexpr const char* kPressedPath = "prefabs/paopaoCase/Pressed";
constexpr int kBubbleLayer = 17;  // the pressing ray looks only here
// Counted per body mesh, not per layout entry: two entries of 300 spots for one body give 300 +
// 212, and the rest are dropped.
constexpr size_t kMaxBubbles = 512;

// The initial values stand for keys the layout leaves out.
struct Layout {
  float radius = 0.0037f;
  std::string bubbleMesh = "Mesh/PopBubbles/Bubble";
  std::string pressedMesh = "Mesh/PopBubbles/BubblePressed";
  std::map<std::string, std::vector<glm::vec3>> cases;  // by body mesh
};

Layout readLayout() {
  Layout layout;
  const auto text = engine::resources().text(kLayoutPath);
  if (!text) {
    engine::logWarn("bubble cases: no {} in the content pack; the cases have no bubbles",
                    kLayoutPath);
    return layout;
  }
  try {
    const auto doc = nlohmann::json::parse(*text);
    layout.radius = doc.value("radius", layout.radius);
    layout.bubbleMesh = doc.value("bubble", layout.bubbleMesh);
    layout.pressedMesh = doc.value("pressed", layout.pressedMesh);
    for (const auto& c : doc.at("cases")) {
      // A body listed twice adds to the same list instead of replacing it.
      auto& spots = layout.cases[c.at("body").get<std::string>()];
      for (const auto& p : c.at("bubbles")) {
        if (spots.size() == kMaxBubbles) break;
        spots.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
      }
    }
  } catch (const nlohmann::json::exception& e) {
    engine::logWarn("bubble cases: {} is not a bubble layout ({}); the cases have no bubbles",
                    kLayoutPath, e.what());
    // Drops cases read before the error as well, so no case ends up with half its bubbles. A
    // radius or mesh name already read is kept.
    layout.cases.clear();
  }
  return layout;
}

// The content pack must be in place before the first call, since a failed read is remembered and
// not tried again.
const Layout& layout() {
  static const Layout read = readLayout();
  return read;
}

engine::Material bubbleLook(glm::vec4 color) {
  engine::Material m("lit");
  m.properties.setColor(engine::kBaseColor, color);
  return m;
}

engine::GameObject* buildPressed(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("Pressed");
  showMesh(*root, engine::resources().mesh(layout().pressedMesh),
           bubbleLook({0.80f, 0.74f, 0.86f, 1.0f}));
  return root;
}

}  // namespace

void registerBubbleTemplates(engine::World& world) {
  game::addTemplate(world, kPressedPath, buildPressed);
}

void addBubbles(engine::World& world, engine::GameObject& root, engine::GameObject& model,
                const std::string& bodyMesh, engine::MeshRenderer* body) {
  auto* phone = root.AddComponent<game::BubblePhone>();
  auto* item = root.AddComponent<game::paopaoCaseItem>();
  phone->meshRenderer = body;
  phone->paopaoCaseItem = item;
  item->meshRenderer = body;
  item->pressedPrefab = kPressedPath;
  // A bit mask, not a layer number: the bubbles below must be on this same layer or the ray passes
  // through them.
  item->bubbleLayerMask = 1u << kBubbleLayer;
  // Made before the layout is looked up, so a case without a layout still has a valid, empty
  // parent.
  engine::GameObject* parent = makeChild(world, model, "bubbles");
  item->bubbleParent = parent;
  const auto found = layout().cases.find(bodyMesh);
  if (found == layout().cases.end()) {
    engine::logWarn("bubble cases: no bubble layout for {}", bodyMesh);
    return;
  }
  const auto mesh = engine::resources().mesh(layout().bubbleMesh);
  for (const glm::vec3& spot : found->second) {
    engine::GameObject* bubble = makeChild(world, *parent, "bubble");
    bubble->transform().setLocalPosition(spot);
    bubble->setLayer(kBubbleLayer);
    // Without the mesh a bubble is invisible but keeps its collider and its item.
    if (mesh) showMesh(*bubble, mesh, bubbleLook({0.96f, 0.92f, 0.99f, 1.0f}));
    bubble->AddComponent<engine::SphereCollider>()->radius = layout().radius;
    bubble->AddComponent<game::paopaoItem>();
  }
}

}  // namespace assets
