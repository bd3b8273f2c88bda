/*
 * Creates the shared paint targets on first use and returns that same set on later calls.
 */
#include "assets/templates/PaintTargets.h"

namespace assets {

PaintTargets& paintTargets() {
  static PaintTargets targets;
  return targets;
}

}  // namespace assets
