#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/GameProcess.h"
#include "tests/support/ClosedPort.h"

namespace {

using e2e::casecraft;
using e2e::contains;
using e2e::linesWith;

// Long enough for the loading page and the downloads; the headless frames wait for downloads.
constexpr const char* kRun = "--headless --frames 1500 --seed 5";

std::string bundleRun(const std::string& server) {
  return std::string(kRun) + " --set content.bundles=1 --set content.server=" + server;
}

// What each catalog says it holds once it is read, one line per catalog.
std::string catalogSizes(const std::string& log) {
  return linesWith(log, "ReadInfo: spray") + linesWith(log, "ModelReadInfo: phone") +
         linesWith(log, "FashionReadInfo: table");
}

TEST(BundleMode, EveryCatalogIsFullAndEachBundleIsFetchedOnce) {
  const auto builtIn = casecraft(kRun, true);
  ASSERT_EQ(builtIn.code, 0);
  const std::string expected = catalogSizes(builtIn.out);
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3) << builtIn.out;
  EXPECT_FALSE(contains(builtIn.out, "category is empty")) << builtIn.out;

  e2e::ContentServer server;
  ASSERT_FALSE(server.address().empty());
  const auto bundled = casecraft(bundleRun(server.address()), true);
  const auto requests = server.stop();
  ASSERT_EQ(bundled.code, 0);
  EXPECT_EQ(catalogSizes(bundled.out), expected) << bundled.out;
  EXPECT_FALSE(contains(bundled.out, "category is empty")) << bundled.out;
  EXPECT_FALSE(contains(bundled.out, "did not arrive")) << bundled.out;
  EXPECT_FALSE(contains(bundled.out, "loading page:")) << "nothing failed, nothing to tell";
  EXPECT_TRUE(contains(bundled.out, "scene 1 'paint' loaded")) << bundled.out;
  for (const char* bundle : {"pc 200", "readinfoobj 200", "prefabs/ui/page 200",
                             "prefabs/sticker 200", "audio/fixeaudio 200", "paint 200"})
    EXPECT_TRUE(requests.contains(bundle)) << bundle;
  for (const auto& [request, count] : requests) EXPECT_EQ(count, 1) << request;
}

// A download that fails is told on the loading page, and the game goes on with the built-in
// content: every catalog as full as without bundles, and the first scene opens.
TEST(BundleMode, AFailedDownloadIsToldAndTheBuiltInContentStandsIn) {
  const std::string expected = catalogSizes(casecraft(kRun, true).out);
  struct Case {
    const char* name;
    const char* serverArgs;  // nullptr: no server at all
    const char* logged;
  };
  const Case cases[] = {
      {"no server", nullptr, "no bundle manifest"},
      {"a broken sticker bundle", "--break prefabs/sticker", "prefabs/sticker did not arrive"},
      {"a broken scene bundle", "--break paint", "opening the built-in one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string address = "http://127.0.0.1:" + std::to_string(testsupport::closedPort());
    std::unique_ptr<e2e::ContentServer> server;
    if (c.serverArgs) {
      server = std::make_unique<e2e::ContentServer>(c.serverArgs);
      address = server->address();
    }
    const auto run = casecraft(bundleRun(address), true);
    ASSERT_EQ(run.code, 0);
    EXPECT_TRUE(contains(run.out, c.logged)) << run.out;
    EXPECT_TRUE(contains(run.out, "loading page: Some game content could not be downloaded"))
        << run.out;
    EXPECT_EQ(catalogSizes(run.out), expected) << run.out;
    EXPECT_TRUE(contains(run.out, "scene 1 'paint' loaded")) << run.out;
  }
}

}  // namespace
