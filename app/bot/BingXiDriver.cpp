#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/CraftPanels.h"
#include "app/bot/ModeSteps.h"
#include "app/bot/Presses.h"
#include "app/bot/ScreenPoints.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/SceneRendering.h"
#include "engine/scene/World.h"
#include "game/core/SceneNameForIndex.h"
#include "game/modes/bingxi/BingXiPaintMgr.h"
#include "game/paint/Deformation_Custom.h"

namespace app::bot {
namespace {

// The acrylic workshop, scene 2: an acrylic colour, then the blob spread over the case until the
// spreading panel's confirm shows: a widening spiral from the case's middle pushes it out, then
// the finger goes round the blob's edge where it lags behind.
class BingXiDriver : public SceneDriver {
 public:
  BingXiDriver() {
    panels_.add(
        "panel_selectBingxiColor",
        announced("acrylic colour", [](BotContext& bot, const engine::GameObject& panel, int&) {
          // The pick alone moves the level on.
          if (!pressAny(bot, CraftPanels::openItems(panel), "acrylic colour"))
            bot.hands.wait(CraftPanels::kSettleFrames);
        }));
    panels_.add("panel_bingxi", announced("acrylic spreading", spread));
    addDecorationSteps(panels_);
  }
  void act(BotContext& bot) override { panels_.act(bot); }

 private:
  static constexpr int kPenFrames = 150;  // the pot opens and the pen comes down to the case

  static void spread(BotContext& bot, const engine::GameObject& panel, int& phase) {
    if (phase == 0) {
      ++phase;
      bot.hands.wait(kPenFrames);
      return;
    }
    if (CraftPanels::confirm(bot, panel)) return;
    if (phase++ == 1 && CraftPanels::spreadOnCase(bot, panel, "acrylic")) return;
    const std::vector<glm::vec2> round = edge(bot, topEdge(&panel));
    if (round.empty()) {
      bot.hands.wait(CraftPanels::kSettleFrames);
      return;
    }
    bot.lastTried = "acrylic round the blob's edge";
    bot.hands.drag(round);
  }

  // The blob's vertices above the panel where they are now on screen, in turn round its middle.
  static std::vector<glm::vec2> edge(BotContext& bot, float floor) {
    const game::BingXiPaintMgr* mgr = game::BingXiPaintMgr::Instance();
    const game::Deformation_Custom* blob = mgr && mgr->tools ? mgr->tools->blob() : nullptr;
    const auto* shape = blob ? blob->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!shape || !shape->mesh) return {};
    const glm::mat4& toWorld = blob->transform().localToWorldMatrix();
    std::vector<glm::vec2> points;
    for (const glm::vec3& v : shape->mesh->positions) {
      const auto p = worldPoint(bot.world, glm::vec3(toWorld * glm::vec4(v, 1.0f)));
      if (p && p->y > floor) points.push_back(*p);
    }
    if (points.empty()) return {};
    glm::vec2 middle(0.0f);
    for (const glm::vec2& p : points) middle += p;
    middle /= static_cast<float>(points.size());
    std::ranges::sort(points, {},
                      [middle](glm::vec2 p) { return std::atan2(p.y - middle.y, p.x - middle.x); });
    return points;
  }

  CraftPanels panels_;
};

}  // namespace

void registerBingXiDriver() {
  registerSceneDriver(game::paint_BingXi, [] { return std::make_unique<BingXiDriver>(); });
}

}  // namespace app::bot
