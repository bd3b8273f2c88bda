/*
 * Holds the fixed tables that the generators read: colours grouped by family, decorations made of
 * a name, an outline and a colour, and case shapes given as sizes and a base colour. Each table is
 * a function-local static, built on the first call and handed out by const reference, so callers
 * share one read-only copy and may call the accessors in any order. The two spray helpers derive
 * their answers from the colour table by position. The case, flat and handle entries have no name,
 * so only their place in the list identifies them.
 */
#include "tools/assetgen/Catalog.h"

namespace assetgen {

// colorLists() in Data.cpp walks this list in order and writes one JSON array per family under its
// listName. Those names must differ, since a repeated one would replace the earlier family's
// array.
const std::vector<ColorCategory>& colorCategories() {
  // Order carries meaning within Spray: indices 10 to 12 are Poison, Mud and Asphalt, and 13 to 19
  // run from Leopard to Polka, matching kFirstTrialSpray and kFirstPatternSpray. A colour inserted
  // ahead of them would push its neighbours into another role.
  static const std::vector<ColorCategory> list = {
      {ColorFamily::Spray,
       "SprayPaintColorList",
       "Texture/UI/SprayColorUI",
       "Texture/Props/Spray",
       "SprayColor",
       "Spray",
       {{"Cherry", 0xE8384F},    {"Tangerine", 0xFF8A3D}, {"Lemon", 0xFFD93D},
        {"Mint", 0x4FD6A0},      {"Sky", 0x4FB3FF},       {"Grape", 0x9B6BFF},
        {"Bubblegum", 0xFF7EB6}, {"Lagoon", 0x3DE0D0},    {"Pearl", 0xF4F1EA},
        {"Ink", 0x2E2A3A},       {"Poison", 0x8BE04E},    {"Mud", 0x8B5A2B},
        {"Asphalt", 0x4A4A52},   {"Leopard", 0xD9A05B},   {"Rainbow", 0xFF6F91},
        {"Galaxy", 0x3B2A7A},    {"Hearts", 0xFF8FB1},    {"Camo", 0x6B8E4E},
        {"Marble", 0xD8D4E8},    {"Polka", 0x5BC0EB}}},
      {ColorFamily::Marker,
       "MarkColorList",
       "Texture/UI/MarkColorUI",
       "Texture/Props/ColourPencil",
       "MarkColor",
       "Pencil",
       {{"Black", 0x25222B},
        {"Red", 0xE53935},
        {"Blue", 0x1E6FE0},
        {"Green", 0x2EAD5B},
        {"Pink", 0xFF5FA2},
        {"Orange", 0xFF9800},
        {"Purple", 0x8E44D9},
        {"White", 0xFAFAFA}}},
      {ColorFamily::Propylene,
       "PropyleneColorList",
       "Texture/UI/PropyleneColorUI",
       "Texture/Props/Propylene",
       "PropyleneColor",
       "Propylene",
       {{"Coral", 0xFF6F61},
        {"Sunflower", 0xFFC93C},
        {"Peach", 0xFFB38A},
        {"Lime", 0xA8E05F},
        {"Teal", 0x26A69A},
        {"Cobalt", 0x3F51B5},
        {"Lilac", 0xC39BF0},
        {"Rose", 0xF06292}}},
      {ColorFamily::Water,
       "WaterColorList",
       "Texture/UI/WaterColorUI",
       "Texture/Props/WaterColor",
       "WaterColor",
       "Water",
       {{"Blush", 0xF7A1B5},
        {"Apricot", 0xFFC07A},
        {"Butter", 0xFFE98A},
        {"Sage", 0x9ED9A9},
        {"Aqua", 0x7FD3F0},
        {"Periwinkle", 0x9AA8F5},
        {"Lavender", 0xC9A7F2},
        {"Cocoa", 0xB58B74}}},
      {ColorFamily::Syringe,
       "SyringeColorList",
       "Texture/UI/SyringeColorUI",
       "",
       "SyringeColor",
       "",
       {{"Cola", 0x7A3B1E},
        {"Orange Soda", 0xFF8C1A},
        {"Lemonade", 0xF5E663},
        {"Lime Juice", 0x8CD63C},
        {"Blue Slush", 0x3BA7FF},
        {"Grape Soda", 0x8A4FD8},
        {"Strawberry Milk", 0xFFA6C9},
        {"Milk", 0xF7F5F0}}},
  };
  return list;
}

const ColorCategory& sprayCategory() {
  // Takes the front entry without checking its family, so Spray has to stay first in the table.
  return colorCategories().front();
}

int patternCount() {
  // With 20 spray colours this gives 20 - 13 = 7. The size is cast before the subtraction, so a
  // list shorter than 13 would give a negative count and not a huge unsigned one.
  return static_cast<int>(sprayCategory().colors.size()) - kFirstPatternSpray;
}

const std::vector<Decoration>& stickers() {
  using K = OutlineKind;
  // Several entries share an outline, such as Strawberry with Heart and Kitty with Donut, so the
  // outline alone doesn't identify a sticker.
  static const std::vector<Decoration> list = {
      {"Heart", K::Heart, 0xFF4F7B},      {"Star", K::Star, 0xFFC83D},
      {"Strawberry", K::Heart, 0xF0405A}, {"Cherry", K::Circle, 0xE02A4A},
      {"Lemon", K::Circle, 0xFFE04A},     {"Smiley", K::Circle, 0xFFD23F},
      {"Flower", K::Flower, 0xFF8FC8},    {"Cloud", K::Cloud, 0xE8F4FF},
      {"Rainbow", K::Cloud, 0xFF6F61},    {"Kitty", K::Circle, 0xFFB35C},
      {"Donut", K::Circle, 0xF4A7C8},     {"Bolt", K::Gem, 0xFFD400},
  };
  return list;
}

const std::vector<Decoration>& stickers3D() {
  using K = OutlineKind;
  // Cloud is also a name in stickers(), with another colour, so a name is unique only within its
  // own list.
  static const std::vector<Decoration> list = {
      {"PuffyHeart", K::Heart, 0xFF5C8A}, {"PuffyStar", K::Star, 0xFFCF40},
      {"Bear", K::Circle, 0xC98B5B},      {"Daisy", K::Flower, 0xFFFFFF},
      {"Cloud", K::Cloud, 0xBFE3FF},      {"Droplet", K::Drop, 0x5EC8F2},
      {"Gem", K::Gem, 0x9F7BFF},          {"Candy", K::RoundSquare, 0x7EE0B5},
  };
  return list;
}

const std::vector<Decoration>& pendants() {
  using K = OutlineKind;
  static const std::vector<Decoration> list = {
      {"HeartCharm", K::Heart, 0xFF6B9A}, {"StarCharm", K::Star, 0xFFD24A},
      {"MoonCharm", K::Circle, 0xFFE9A8}, {"FlowerCharm", K::Flower, 0xFF9ED2},
      {"CloudCharm", K::Cloud, 0xD7ECFF}, {"DropCharm", K::Drop, 0x6FD0F5},
      {"GemCharm", K::Gem, 0xB48CFF},     {"CandyCharm", K::RoundSquare, 0x8AE6C0},
  };
  return list;
}

// Cameras sit in the top fifth of every case, so that stencils and painting below stay open.
const std::vector<CaseModel>& phoneModels() {
  // The hole values scale with the case: the first entry's opening is 0.16 * 0.072, about 0.0115
  // wide, and 0.10 * 0.148, about 0.0148 high. The smallest case, 0.070 by 0.144, still exceeds
  // the phone blob in Cleaning.cpp, which is 3.2 / 50 = 0.064 by 6.8 / 50 = 0.136.
  static const std::vector<CaseModel> list = {
      {0.072f, 0.148f, 0.010f, 0.22f, 0.88f, 0.16f, 0.10f, 0xF2F2F2},
      {0.075f, 0.155f, 0.012f, 0.24f, 0.87f, 0.24f, 0.12f, 0xFBE3EA},
      {0.078f, 0.160f, 0.013f, 0.25f, 0.86f, 0.30f, 0.15f, 0xE3F0FB},
      {0.071f, 0.146f, 0.009f, 0.50f, 0.88f, 0.40f, 0.08f, 0xF6F0DC},
      {0.076f, 0.158f, 0.014f, 0.26f, 0.87f, 0.26f, 0.13f, 0xE6F7EC},
      {0.074f, 0.152f, 0.016f, 0.20f, 0.89f, 0.14f, 0.09f, 0xEEE6FB},
      {0.080f, 0.164f, 0.012f, 0.50f, 0.87f, 0.30f, 0.12f, 0xFFFFFF},
      {0.073f, 0.150f, 0.011f, 0.27f, 0.86f, 0.34f, 0.16f, 0xFDEFE0},
      {0.077f, 0.161f, 0.015f, 0.23f, 0.88f, 0.20f, 0.11f, 0xE0F4F4},
      {0.070f, 0.144f, 0.010f, 0.21f, 0.89f, 0.12f, 0.08f, 0xF4E4F4},
      {0.079f, 0.162f, 0.013f, 0.28f, 0.86f, 0.36f, 0.17f, 0xF0F0E8},
  };
  return list;
}

const std::vector<FlatModel>& flatModels() {
  // These have no camera opening, hence the shorter struct. The smallest, 0.072 by 0.148, leaves
  // room around the flat blob in Cleaning.cpp, which comes to 0.066 by 0.140.
  static const std::vector<FlatModel> list = {
      {0.074f, 0.152f, 0.010f, 0xF5F5F5}, {0.076f, 0.156f, 0.014f, 0xFCE4EC},
      {0.072f, 0.148f, 0.008f, 0xE3F2FD}, {0.078f, 0.160f, 0.018f, 0xFFF8E1},
      {0.075f, 0.154f, 0.012f, 0xE8F5E9}, {0.077f, 0.158f, 0.020f, 0xEDE7F6},
  };
  return list;
}

const std::vector<HandleModel>& handleModels() {
  // An entry gives only outline and colour, so the size has to come from the code that builds the
  // handle.
  static const std::vector<HandleModel> list = {
      {OutlineKind::Circle, 0xF7F7F7}, {OutlineKind::Heart, 0xFFD6E2},
      {OutlineKind::Star, 0xFFF0B8},   {OutlineKind::Flower, 0xE9DDFF},
      {OutlineKind::Cloud, 0xDDF1FF},
  };
  return list;
}

const std::vector<CaseModel>& bubbleModels() {
  // The five entries share one geometry and differ only in colour. A change to the size or the
  // camera opening must be made in all of them to keep that true.
  static const std::vector<CaseModel> list = {
      {0.075f, 0.155f, 0.012f, 0.24f, 0.88f, 0.22f, 0.10f, 0xFF9EC4},
      {0.075f, 0.155f, 0.012f, 0.24f, 0.88f, 0.22f, 0.10f, 0x9ED8FF},
      {0.075f, 0.155f, 0.012f, 0.24f, 0.88f, 0.22f, 0.10f, 0xB8F2A8},
      {0.075f, 0.155f, 0.012f, 0.24f, 0.88f, 0.22f, 0.10f, 0xFFE08A},
      {0.075f, 0.155f, 0.012f, 0.24f, 0.88f, 0.22f, 0.10f, 0xD4B8FF},
  };
  return list;
}

}  // namespace assetgen
