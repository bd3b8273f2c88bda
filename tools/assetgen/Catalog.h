#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Outline.h"
#include "tools/assetgen/Paint2D.h"

namespace assetgen {

// The pack's fixed item lists. Counts decide catalog ids, which saved progress stores: change
// them only together with a migration of the saved unlock lists.
struct NamedColor {
  std::string name;
  uint32_t hex;
};

enum class ColorFamily { Spray, Marker, Propylene, Water, Syringe };

struct ColorCategory {
  ColorFamily family;
  std::string listName;                 // the catalog's colour list ("SprayPaintColorList")
  std::string uiFolder, textureFolder;  // textureFolder empty: the category has no paint textures
  std::string picturePrefix, texturePrefix;
  std::vector<NamedColor> colors;
};

const std::vector<ColorCategory>& colorCategories();
const ColorCategory& sprayCategory();

// Spray positions with a look of their own (catalog rules by position).
constexpr int kFirstTrialSpray = 10;    // 10, 11, 12: relief colours offered for a first try
constexpr int kFirstPatternSpray = 13;  // 13 and up: reveal a pattern picture
int patternCount();                     // spray colours from kFirstPatternSpray on

struct Decoration {
  std::string name;
  OutlineKind outline;
  uint32_t hex;
};
const std::vector<Decoration>& stickers();
const std::vector<Decoration>& stickers3D();
const std::vector<Decoration>& pendants();

struct CaseModel {
  float width, height, corner;
  float holeX, holeY, holeW, holeH;  // camera opening, as fractions of the case (0..1, y up)
  uint32_t hex;
};
const std::vector<CaseModel>& phoneModels();
struct FlatModel {
  float width, height, corner;
  uint32_t hex;
};
const std::vector<FlatModel>& flatModels();
struct HandleModel {
  OutlineKind outline;
  uint32_t hex;
};
const std::vector<HandleModel>& handleModels();
constexpr int kHandleCoresPerGroup = 10;
const std::vector<CaseModel>& bubbleModels();

// Shop decorations: table cloths, dryers, glue applicators.
constexpr int kFashionPerKind = 6;

}  // namespace assetgen
