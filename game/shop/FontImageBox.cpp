/*
 * Picks a random picture for a VIP or cleaning order and speaks the clip with the matching number,
 * so pictures and clips must stay in the same order. speakBubbleLine is shared with the other
 * bubbles.
 */
#include "game/shop/FontImageBox.h"

#include <string>

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameController.h"
#include "game/shop/CustomerVoice.h"
#include "game/shop/Dissolve.h"

namespace game {

void speakBubbleLine(engine::Component& bubble, const std::string& phrase) {
  const std::string& sex = GameController::Instance()->Sex;
  const double length = talk(talkClip(sex, phrase), sex);
  // Dissolve reads Duration in its first update after being enabled, so a length set later waits
  // for the next showing.
  if (auto* dissolve = bubble.GetComponent<Dissolve>())
    dissolve->Duration = static_cast<float>(length);
}

bool FontImageBox::FontImageBoxShow() {
  const Level_Info& order = GameController::Instance()->CurDayLevelInfos.CurLevelInfos;
  const std::vector<engine::Sprite>* pictures = nullptr;
  std::string phrase;
  // VIP is tested first, so a VIP order that also needs cleaning gets a VIP line.
  if (order.IsVIP == 1) {
    pictures = &fontVIPImages;
    phrase = "VIP";
  } else if (order.CleanIndex != 0) {
    pictures = &fontCleanImages;
    phrase = "Clean";
  }
  if (!pictures || pictures->empty()) {
    gameObject().SetActive(false);
    return false;
  }
  const int k = engine::random().range(0, static_cast<int32_t>(pictures->size()));
  if (fontImage) fontImage->sprite = (*pictures)[k];
  speakBubbleLine(*this, phrase + std::to_string(k + 1));
  return true;
}

}  // namespace game
