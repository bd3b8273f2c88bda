/*
 * Pins down what a picture promises to code that keeps a copy of it elsewhere: a dirty rectangle
 * and a version that tell of changes, and a notice to viewers when a picture marked as held is
 * destroyed. Moves and assignments must keep that bookkeeping right, since pixels can change owner
 * while the held mark stays with the object.
 */
#include "engine/image/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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
  // The mark is clipped to x 10 to 16 and y 6 to 8. Joined with pixel (2, 3) it spans x 2 to 16
  // and y 3 to 8, hence 14 by 5.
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
  // Row 0 at the top of three rows is row 2 counted from the bottom.
  EXPECT_EQ(img.getBottomUp(1, 2), (Color32{7, 0, 0, 255}));
}

TEST(Image, AMoveTakesThePixelsAndLeavesAnEmptyPicture) {
  const struct {
    const char* name;
    std::function<Image(Image&)> move;
  } moves[] = {
      {"construct", [](Image& from) { return Image(std::move(from)); }},
      {"assign",
       [](Image& from) {
         Image to(2, 2);
         to = std::move(from);
         return to;
       }},
  };
  for (const auto& m : moves) {
    Image from(4, 3, {1, 2, 3, 4});
    const uint64_t version = from.version();
    const Image to = m.move(from);
    EXPECT_EQ(to.width(), 4) << m.name;
    EXPECT_EQ(to.get(3, 2), (Color32{1, 2, 3, 4})) << m.name;
    EXPECT_EQ(to.version(), version) << m.name;
    EXPECT_TRUE(from.empty()) << m.name;
    EXPECT_EQ(from.width(), 0) << m.name;
    EXPECT_EQ(from.height(), 0) << m.name;
    EXPECT_EQ(from.byteSize(), 0u) << m.name;
    EXPECT_FALSE(from.dirty()) << m.name;
    // The emptied picture needs a new version, or a reader comparing versions would take it for
    // the pixels that moved away.
    EXPECT_NE(from.version(), version) << m.name;
    EXPECT_EQ(from.get(0, 0), Color32{}) << m.name;
    from = Image(2, 2, {5, 5, 5, 5});  // an emptied picture takes new pixels
    EXPECT_EQ(from.get(1, 1), (Color32{5, 5, 5, 5})) << m.name;
  }
}

namespace {

// Addresses only: the pictures are gone when they are heard of.
std::uintptr_t address(const Image* image) {
  return reinterpret_cast<std::uintptr_t>(image);
}

class GoneLog : public engine::ImageViewer {
 public:
  void imageGone(const Image* image) override {
    // The call comes on whichever thread destroys the picture, so the list is guarded.
    std::lock_guard lock(mutex);
    gone.push_back(address(image));
  }
  std::mutex mutex;
  std::vector<std::uintptr_t> gone;
};

}  // namespace

TEST(Image, ViewersHearOfHeldPicturesGoingFromAnyThread) {
  GoneLog log;
  engine::addImageViewer(&log);
  std::uintptr_t held = 0;
  {
    Image picture(2, 2);
    picture.markHeld();
    held = address(&picture);
    const Image copy(picture);  // a picture of its own, held by nobody
    Image plain(2, 2);
    plain = picture;  // assigning does not make it held
  }
  // Three pictures went in that block, but only the marked one is reported.
  EXPECT_EQ(log.gone, std::vector<std::uintptr_t>{held});

  std::uintptr_t assigned = 0;
  {
    Image target(2, 2);
    target.markHeld();
    target = Image(3, 3);  // still the held picture, with other pixels
    assigned = address(&target);
  }
  auto elsewhere = std::make_unique<Image>(2, 2);
  elsewhere->markHeld();
  const std::uintptr_t worker = address(elsewhere.get());
  // The picture is destroyed on the worker, and join finishes that before the list is read here
  // without the lock.
  std::thread([picture = std::move(elsewhere)]() mutable { picture.reset(); }).join();
  EXPECT_EQ(log.gone, (std::vector<std::uintptr_t>{held, assigned, worker}));

  // The viewer is registered by address, so it must be removed before the log goes. The held
  // picture below then goes unreported.
  engine::removeImageViewer(&log);
  {
    Image after(1, 1);
    after.markHeld();
  }
  EXPECT_EQ(log.gone.size(), 3u);
}
