#include "game/paint/TileSnapshots.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/game/paint/PaintTestPictures.h"

namespace game {
namespace {

using engine::Color32;
using engine::Image;

Image picture(int w, int h, const std::function<Color32(int, int)>& texel) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.set(x, y, texel(x, y));
  }
  return img;
}

// Pictures whose predicted differences need every packed width, the largest of either sign
// included, at sizes that clip tiles and end channels inside a group.
TEST(TileSnapshotsTest, EveryKindOfPictureComesBackExactly) {
  std::mt19937 random(3);
  const std::vector<std::pair<std::string, std::function<Color32(int, int)>>> kinds = {
      {"noise",
       [&](int, int) {
         uint32_t v = random();
         return Color32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
       }},
      {"extremes",
       [](int x, int y) {
         uint8_t v = (x + y) % 2 ? 255 : 0;
         return Color32{v, uint8_t(255 - v), uint8_t(x % 3 ? 128 : 127), 255};
       }},
      {"smooth",
       [](int x, int y) {
         return Color32{uint8_t(x * 2 + y), uint8_t(100 + y / 3), uint8_t(x * y / 40), 255};
       }},
      {"bands",
       [](int x, int y) {
         return Color32{uint8_t(y / 5 * 40), 7, uint8_t(x / 9), 0};
       }},
      {"flat",
       [](int, int) {
         return Color32{9, 8, 7, 6};
       }},
  };
  for (auto [w, h] : {std::pair{64, 64}, {100, 37}, {1, 1}, {17, 3}, {65, 1}, {1, 70}}) {
    for (const auto& [name, texel] : kinds) {
      const Image first = picture(w, h, texel);
      Image surface = first;
      TileSnapshots history;
      history.Reset(surface);
      surface.fill({1, 2, 3, 4});
      history.Push(surface);
      ASSERT_TRUE(history.PopInto(surface));
      EXPECT_TRUE(painttest::samePixels(surface, first)) << name << " " << w << "x" << h;
    }
  }
}

// Strokes, undos and writes that bypass the history, against full copies of every snapshot: an
// undo brings back the older snapshot in every tile, also where another writer touched the surface
// since the newest one, and later snapshots share tiles correctly after an undo.
TEST(TileSnapshotsTest, UndoMatchesFullCopiesWhateverWroteTheSurface) {
  std::mt19937 random(5);
  auto roll = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  Image surface = painttest::pattern(150, 90);
  TileSnapshots history;
  history.Reset(surface);
  std::vector<Image> copies{surface};
  auto paint = [&] {
    const int x0 = roll(150), y0 = roll(90), w = 1 + roll(70), h = 1 + roll(50);
    const uint8_t shade = static_cast<uint8_t>(roll(256));
    for (int y = y0; y < std::min(90, y0 + h); ++y) {
      for (int x = x0; x < std::min(150, x0 + w); ++x) {
        surface.set(x, y, {shade, uint8_t(shade + x), uint8_t(roll(4) + y), 255});
      }
    }
  };
  for (int step = 0; step < 300; ++step) {
    switch (roll(4)) {
      case 0:
      case 1:
        paint();
        history.Push(surface);
        copies.push_back(surface);
        break;
      case 2:
        paint();  // not kept: the next undo or snapshot decides what it becomes
        break;
      default:
        // The first snapshot is never dropped.
        ASSERT_EQ(history.PopInto(surface), copies.size() > 1);
        if (copies.size() == 1) break;
        copies.pop_back();
        ASSERT_TRUE(painttest::samePixels(surface, copies.back())) << "step " << step;
    }
    ASSERT_EQ(history.count(), copies.size());
  }
}

}  // namespace
}  // namespace game
