/*
 * Keeps the process's one set of hooks, built empty on first use.
 */
#include "game/kit/AdManagerLinks.h"

namespace game {

AdManagerLinks& adManagerLinks() {
  static AdManagerLinks links;
  return links;
}

}  // namespace game
