#include "engine/image/Image.h"

#include <gtest/gtest.h>

using engine::Color32;
using engine::Image;
using engine::PixelRect;

TEST(Image, DirtyRectGrowsToCoverEveryChangeAndClipsToThePicture) {
  Image img(16, 8);
  img.clearDirty();
  uint64_t v = img.version();
  img.set(2, 3, {255, 0, 0, 255});
  img.markDirty({10, 6, 20, 20});
  ASSERT_TRUE(img.dirty());
  EXPECT_EQ(*img.dirty(), (PixelRect{2, 3, 14, 5}));
  EXPECT_GT(img.version(), v);
  img.markDirty({-5, -5, 2, 2});  // wholly outside: no change
  EXPECT_EQ(*img.dirty(), (PixelRect{2, 3, 14, 5}));
}

TEST(Image, OutOfRangeAccessIsHarmless) {
  Image img(4, 4, {1, 2, 3, 4});
  img.set(-1, 0, {9, 9, 9, 9});
  img.set(4, 0, {9, 9, 9, 9});
  EXPECT_EQ(img.get(-1, 0), Color32{});
  EXPECT_EQ(img.get(0, 4), Color32{});
  EXPECT_EQ(img.get(3, 3), (Color32{1, 2, 3, 4}));
}

TEST(Image, BottomUpReadsFlipRows) {
  Image img(2, 3);
  img.set(1, 0, {7, 0, 0, 255});
  EXPECT_EQ(img.getBottomUp(1, 2), (Color32{7, 0, 0, 255}));
}
