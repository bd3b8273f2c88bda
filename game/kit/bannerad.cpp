#include "game/kit/bannerad.h"

#include <algorithm>
#include <vector>

#include "game/kit/QxAdManager.h"

namespace game {
namespace {

// The enabled banner holders, oldest first.
std::vector<const bannerad*>& shown() {
  static std::vector<const bannerad*> holders;
  return holders;
}

}  // namespace

void bannerad::onEnable() {
  shown().push_back(this);
  if (started_) showIfOnTop();
}

void bannerad::start() {
  started_ = true;
  showIfOnTop();
}

void bannerad::showIfOnTop() const {
  if (shown().back() == this && QxAdManager::HasInstance())
    QxAdManager::Instance().showBannerAd(pos);
}

void bannerad::onDisable() {
  auto& holders = shown();
  const bool wasTop = !holders.empty() && holders.back() == this;
  std::erase(holders, this);
  // Without the kit's start-up (tests of single pages) there is no ad manager to ask.
  if (!wasTop || !QxAdManager::HasInstance()) return;
  if (holders.empty())
    QxAdManager::Instance().hideBannerAd();
  else
    QxAdManager::Instance().showBannerAd(holders.back()->pos);
}

}  // namespace game
