#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MouseScript.h"
#include "tests/e2e/PaintScript.h"

namespace {

namespace fs = std::filesystem;

// In a window the pictures are really uploaded: the first customer walks away holding a copy of
// the finished case while the VIP's order clears the kept piece, so the copy must keep the
// piece's pictures alive until it is gone.
TEST(ShopWindow, FirstCustomerLeavesWithTheCaseAndTheVipComesToTheCounter) {
  const fs::path data = e2e::freshData("casecraft-shop-window");
  e2e::MouseScript s(300);
  e2e::paint::firstOrder(s);
  s.waitUntil(920);  // the settlement's coins have landed
  s.click(e2e::paint::kCollect);
  const fs::path script = e2e::tempPath("casecraft-shop-window.txt");
  s.save(script);

  const auto out = testsupport::runCommand(
      fmt::format("{} --data-dir {} --size {}x{} --seed 5 --set ads.enabled=0 {} --frames 1500 "
                  "--script {} 2>&1",
                  e2e::binary("app/casecraft"), data.string(), e2e::paint::kWidth,
                  e2e::paint::kHeight, e2e::kUnpaced, script.string()));
  ASSERT_EQ(out.code, 0) << out.out;
  size_t at = 0;
  for (const std::string line :
       {"scene 1 'paint' loaded", "Level finished: mode 1", "scene 10 'MainScene' loaded",
        "shop: customer 0 leaves", "shop: customer 1 at the counter", "talk F_VIP3",
        "casecraft: 1500 frames"}) {
    at = out.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << out.out;
  }
  EXPECT_EQ(e2e::linesWith(out.out, "GL error"), "") << out.out;
  fs::remove_all(data);
  fs::remove(script);
}

}  // namespace
