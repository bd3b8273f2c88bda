#pragma once

#include <string>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Graphic.h"

namespace game {

// The scene's bubble pictures; each picture is used once per auction.
class AuctionFontController : public engine::MonoSingleton<AuctionFontController> {
 public:
  std::vector<engine::Sprite> fontImages;  // editor
  engine::Sprite highestPriceSprite;       // editor
  std::vector<engine::Sprite> AuctionFontImages;
  std::vector<engine::Sprite> FontImages;  // not yet shown in this auction

  // A picture not shown yet and its place in the full list, from 0; the pool starts again when
  // every picture has been shown.
  std::pair<engine::Sprite, int> Draw();

 private:
  bool filled_ = false;  // the lists are copied at the first bubble, once the content is set
};

// A bidder's speech bubble: a picture and its talk clip, "M_Auction3" and the like.
class AuctionFontImage : public engine::Component {
 public:
  engine::Ref<engine::UiImage> fontImage;  // editor
  engine::Sprite highestPriceSprite;       // editor: set on the highest-bidder bubble only
  bool isHighest = false;                  // editor: this is the highest-bidder bubble
  std::string Sex = "M";
  std::string talkName = "Auction";
  std::string lastClip;  // the talk clip asked for last

  void onEnable() override;
};

}  // namespace game
