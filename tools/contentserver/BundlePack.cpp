// Packs a folder of bundle folders for the content server: every folder that directly holds files
// becomes one bundle named by its relative path in lower case; the output folder then holds the
// bundles and the manifest "pc", ready to be served under the StreamingAssets path.
#include <cstdio>

#include "game/content/BundlePacker.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE_FOLDER OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string error = game::packBundleFolder(argv[1], argv[2]);
  if (!error.empty()) {
    std::fprintf(stderr, "bundlepack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
