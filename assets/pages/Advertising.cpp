/*
 * Offers a random locked decoration during the glue and dryer steps, in return for watching a
 * video. The AdvertisingInit event draws an offer for the current step and shows it, and
 * AdvertisingHide takes it away. A click plays the video, and its reward callback broadcasts the
 * step's grant event with the decoration's id, then hides the offer. The offered id and grant
 * event are kept between the draw and the click, with an id of -1 meaning nothing is on offer.
 */
#include "assets/pages/Advertising.h"

#include "assets/pages/PageParts.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/FashionReadInfo.h"
#include "game/content/SoundEnum.h"
#include "game/core/EventCenter.h"
#include "game/core/GameController.h"
#include "game/core/StateEnum.h"
#include "game/shop/RewardedVideo.h"
#include "game/shop/ShopSound.h"
#include "game/widgets/UIBtnScaleEffect.h"

namespace assets {
namespace {

constexpr glm::vec4 kFace{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kInk{0.35f, 0.22f, 0.10f, 1.0f};

// The locked decorations the current step may offer, with the event that grants one; nothing
// outside the glue and dryer steps.
const game::FashionMap* lockedForStep(int32_t state, game::EventType& grant) {
  // The grant argument is written only when a dictionary is returned; on nullptr it keeps its old
  // value.
  if (!game::FashionReadInfo::HasInstance()) return nullptr;
  game::FashionReadInfo& catalog = *game::FashionReadInfo::Instance();
  if (state == game::StateDryer) {
    grant = game::EventType::AdvertisingDryerOnclick;
    return &catalog.DryerLockDictionary;
  }
  if (state == game::StateGlue) {
    grant = game::EventType::AdvertisingGlueOnclick;
    return &catalog.PenLockDictionary;
  }
  return nullptr;
}

// The offers draw from a stream of their own: whether an offer shows then leaves the game's seeded
// draws (which insert, which design) as they were, so recorded runs replay alike.
engine::Random& offerDraws() {
  static engine::Random draws;
  return draws;
}

}  // namespace

void Advertising::awake() {
  game::EventCenter::AddListener(game::EventType::AdvertisingInit, life(),
                                 game::CallBack<>([this] { Init(); }));
  game::EventCenter::AddListener(game::EventType::AdvertisingHide, life(),
                                 game::CallBack<>([this] { Hide(); }));
}

void Advertising::Init() {
  const int32_t state =
      game::GameController::HasInstance() ? game::GameController::Instance()->CurState : -1;
  const game::FashionMap* locked = lockedForStep(state, grantEvent_);
  // An empty dictionary must be caught before the draw, which needs at least one entry. Hiding
  // also clears an offer left from an earlier step.
  if (!locked || locked->empty()) return Hide();
  // The upper bound is exclusive: with three locked entries the offset is 0, 1 or 2, never the end
  // iterator.
  const auto& [id, fashion] =
      *(locked->begin() + offerDraws().range(0, static_cast<int32_t>(locked->size())));
  offeredId_ = fashion->OneselfId;
  if (picture) picture->sprite = fashion->UISprite;
  if (offer) offer->SetActive(true);
}

void Advertising::Hide() {
  offeredId_ = -1;
  if (offer) offer->SetActive(false);
}

void Advertising::OnClick() {
  if (offeredId_ < 0) return;
  game::playShopSound(game::SoundEnum::Click);
  // The callback runs after the video, when this component may be gone or hold another offer.
  // Copying the event and id keeps the reward tied to the offer that was clicked, and the
  // reference is checked only for hiding, so the grant goes out either way.
  engine::Ref<Advertising> self(this);
  const game::EventType grant = grantEvent_;
  const int32_t id = offeredId_;
  game::playRewardedVideo("the step's ad offer", [self, grant, id] {
    game::EventCenter::Broadcast(grant, id);
    if (self) self->Hide();
  });
}

void addAdvertising(engine::World& world, engine::GameObject& canvas) {
  engine::GameObject& holder =
      makeElement(world, "Advertising", canvas, {{1.0f, 0.0f}, {190.0f, 230.0f}, {-20.0f, 700.0f}})
          ->gameObject();
  engine::UiImage* face =
      makeImage(world, "AdButton", holder, {{0.5f, 0.5f}, {190.0f, 230.0f}, {}}, "", kFace);
  engine::UiImage* picture = makeImage(world, "Picture", face->gameObject(),
                                       {{0.5f, 1.0f}, {150.0f, 150.0f}, {0, -15}}, "");
  // The picture and label ignore touches so that a press on them lands on the button's face
  // behind.
  picture->raycastTarget = false;
  makeText(world, "Label", face->gameObject(), {{0.5f, 0.0f}, {190.0f, 60.0f}, {0, 10}}, "Free",
           40.0f, kInk)
      ->raycastTarget = false;
  face->gameObject().AddComponent<game::UIBtnScaleEffect>();
  auto* button = face->gameObject().AddComponent<engine::Button>();
  // The component sits on the holder, while the offer it switches on and off is the face below, so
  // hiding the offer leaves the component's own object active.
  auto* advertising = holder.AddComponent<Advertising>();
  advertising->offer = &face->gameObject();
  advertising->picture = picture;
  engine::Ref<Advertising> target(advertising);
  button->onClick.addListener(
      [target] {
        if (target) target->OnClick();
      },
      button->life());
  // Starts hidden; the button appears once AdvertisingInit finds something to offer.
  advertising->Hide();
}

}  // namespace assets
