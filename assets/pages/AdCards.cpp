#include "assets/pages/AdCards.h"

#include <memory>
#include <string>

#include "assets/pages/PageParts.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/SoundController.h"
#include "game/content/TemplateIndex.h"
#include "game/core/SceneNameForIndex.h"
#include "game/core/UIController.h"
#include "game/kit/AdAgent.h"
#include "game/kit/AdManagerLinks.h"
#include "game/kit/QxAdManager.h"
#include "game/kit/QxUtils.h"
#include "game/kit/QxWidgets.h"
#include "game/kit/bannerad.h"
#include "game/shop/RewardedVideo.h"
#include "game/widgets/UIBtnScaleEffect.h"

namespace assets {
namespace {

constexpr int kAdSortingOrder = 40;  // above every page
constexpr glm::vec4 kCardColor{0.20f, 0.22f, 0.30f, 1.0f};
constexpr glm::vec4 kScreenColor{0.0f, 0.0f, 0.0f, 0.6f};  // behind a playing video
constexpr glm::vec4 kCardInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCloseColor{0.95f, 0.35f, 0.40f, 1.0f};
constexpr glm::vec4 kActionColor{0.35f, 0.70f, 0.45f, 1.0f};

engine::Button* cardButton(engine::World& world, engine::GameObject& parent, const char* name,
                           const char* label, glm::vec4 color, const Place& place) {
  engine::UiImage* face = makeImage(world, name, parent, place, "", color);
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.5f}, place.size, {}}, label,
           place.size.y * 0.5f, kCardInk)
      ->raycastTarget = false;
  face->gameObject().AddComponent<game::UIBtnScaleEffect>();
  return face->gameObject().AddComponent<engine::Button>();
}

// Every placeholder closes itself on "BtnClose" and only logs its download buttons.
void wireButtons(engine::World& world, engine::GameObject& root, engine::GameObject& card,
                 glm::vec2 size, bool withDownload) {
  const float close = std::min(size.y * 0.35f, 90.0f);
  engine::Button* closeButton =
      cardButton(world, card, "BtnClose", "X", kCloseColor,
                 {{1.0f, 1.0f}, {close, close}, {-close * 0.6f, -close * 0.6f}});
  engine::Ref<engine::GameObject> self(&root);
  closeButton->onClick.addListener(
      [self, &world] {
        if (self) world.Destroy(self.get());
      },
      closeButton->life());
  if (!withDownload) return;
  engine::Button* download = cardButton(world, card, "BtnDownLoad", "Get it", kActionColor,
                                        {{0.5f, 0.0f}, {size.x * 0.5f, 100.0f}, {0.0f, 40.0f}});
  download->onClick.addListener([] { game::QxUtils::showLog("点击了广告下载按钮"); },
                                download->life());
}

// A banner lies over the bottom of the pages; only its close button takes touches, so the page
// buttons under it still work.
engine::GameObject* card(engine::World& world, const char* name, const Place& place,
                         const std::string& text, bool closable, bool withDownload,
                         bool takesTouches = true) {
  engine::GameObject& root = makeCanvasRoot(world, name, kAdSortingOrder)->gameObject();
  engine::UiImage* image = makeImage(world, "Card", root, place, "", kCardColor);
  image->raycastTarget = takesTouches;
  engine::GameObject& face = image->gameObject();
  makeText(world, "Title", face, {{0.5f, 0.5f}, place.size, {0.0f, withDownload ? 40.0f : 0.0f}},
           text, std::min(place.size.y * 0.22f, 64.0f), kCardInk)
      ->raycastTarget = false;
  if (closable) wireButtons(world, root, face, place.size, withDownload);
  return &root;
}

// A widget button a page places by edge offsets (the kit wires its click).
engine::GameObject* widget(engine::World& world, const char* name, const char* label) {
  engine::GameObject* o = world.CreateGameObject(name);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {240.0f, 90.0f};
  o->AddComponent<engine::UiImage>()->color = kActionColor;
  makeText(world, "Label", *o, {{0.5f, 0.5f}, rect->sizeDelta, {}}, label, 40.0f, kCardInk)
      ->raycastTarget = false;
  o->AddComponent<game::UIBtnScaleEffect>();
  o->AddComponent<engine::Button>();
  return o;
}

// The game's video unlocks: music pauses while the video plays, and every attempt ends on the
// video result page.
class ADController final : public game::RewardedVideo {
 public:
  void ADVideoPlay(game::RewardVideoCallBack callBack) override {
    music(true);
    auto shared = std::make_shared<game::RewardVideoCallBack>(std::move(callBack));
    game::QxAdManager::Instance().showReardVideoAd(game::RewardVideoCallBack(
        [this, shared] {
          finish(true);
          if (shared->onSuccess) shared->onSuccess();
          music(false);
        },
        [this, shared](std::string why) {
          finish(false);
          music(false);
          if (shared->onFail) shared->onFail(std::move(why));
        }));
  }

 private:
  // The notice closes itself: it stays out of the page list, so the page or scene the reward
  // opens does not take it away before it is read.
  void finish(bool watched) {
    IsAdSuccess = watched;
    engine::World* world = engine::World::current();
    if (!world || !game::UIController::HasInstance()) return;
    const auto path = game::UIController::Instance()->LoadPageTemplate(
        game::PagesEnumName(game::PagesEnum::VideoFailCanvas));
    if (engine::GameObject* page = path ? world->Instantiate(*path) : nullptr)
      world->DontDestroyOnLoad(page);
  }
  static void music(bool pause) {
    if (game::SoundController::HasInstance()) game::SoundController::Instance()->IsPlay(pause);
  }
};

// The auction scene shows the decoration placement's banner; craft scenes show none, so that no
// ad lies over the player's work.
void bannerInAuction(engine::World& world) {
  world.onSceneLoaded(
      [&world](const engine::SceneInfo& scene) {
        if (scene.buildIndex != game::Auction) return;
        world.CreateGameObject("AuctionBanner")->AddComponent<game::bannerad>()->pos =
            game::QxAdLocation::Skin;
      },
      engine::LifetimeRef::unowned());
}

void askForDeveloper(engine::World& world) {
  world.onSceneLoaded(
      [opened = std::make_shared<bool>(false)](const engine::SceneInfo& scene) {
        const auto& s = engine::settings();
        if (*opened || scene.buildIndex == 0 || !s.getBool("dev", false)) return;
        const std::string ad = s.getString("dev.ad");
        game::QxAdManager& ads = game::QxAdManager::Instance();
        if (ad == "banner")
          ads.showBannerAd(game::QxAdLocation::Home);
        else if (ad == "interstitial")
          ads.showIntersititialAd(game::QxAdLocation::Home);
        else if (ad == "video")
          game::playRewardedVideo("developer video",
                                  [] { engine::logInfo("developer video watched"); });
        else
          return;
        *opened = true;
      },
      engine::LifetimeRef::unowned());
}

}  // namespace

void registerAdCards(engine::World& world) {
  using game::QxAdAgentDebug;
  game::addTemplate(world, QxAdAgentDebug::kBannerTemplate, [](engine::World& w) {
    return card(w, "BannerAd", {{0.5f, 0.0f}, {1080.0f, kBannerHeight}, {0.0f, 0.0f}}, "Banner ad",
                true, false, false);
  });
  game::addTemplate(world, QxAdAgentDebug::kInterstitialTemplate, [](engine::World& w) {
    return card(w, "InterstitialAd", {{0.5f, 0.5f}, {760.0f, 520.0f}, {0.0f, 0.0f}},
                "Interstitial ad", true, true);
  });
  game::addTemplate(world, QxAdAgentDebug::kIconTemplate, [](engine::World& w) {
    return card(w, "IconAd", {{0.0f, 1.0f}, {220.0f, 220.0f}, {140.0f, -300.0f}}, "Ad", true,
                false);
  });
  game::addTemplate(world, QxAdAgentDebug::kVideoTemplate, [](engine::World& w) {
    engine::GameObject* root = card(w, "RewardVideoAd", {{0.5f, 0.5f}, {760.0f, 420.0f}, {}},
                                    "Rewarded video playing", false, false);
    // A video fills the screen: until it ends no touch reaches the page under it (a second tap
    // on the button that asked for it would ask again and cancel this one).
    engine::GameObject& screen = makeStretched(w, "Screen", *root)->gameObject();
    screen.AddComponent<engine::UiImage>()->color = kScreenColor;
    screen.transform().SetAsFirstSibling();
    return root;
  });
  game::addTemplate(world, game::QxWidgets::kPrivacyTemplate,
                    [](engine::World& w) { return widget(w, "PrivacyWidget", "Privacy"); });
  game::addTemplate(world, game::QxWidgets::kMoreGamesTemplate,
                    [](engine::World& w) { return widget(w, "MoreGamesWidget", "More games"); });
  game::adManagerLinks().create = [] { game::QxAdManager::create(); };
  game::installRewardedVideo(std::make_unique<ADController>());
  bannerInAuction(world);
  askForDeveloper(world);
}

}  // namespace assets
