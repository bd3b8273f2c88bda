// Serves the whole content pack as bundles from a loopback address, in the layout the game's bundle
// mode reads: the catalog picture, texture and sound folders, the object templates by folder, the
// preload object, the pages and the scenes, with the manifest "pc". For trying bundle mode and for
// the end-to-end tests; not a production server.
//
//   contentserver PACK_FOLDER [--port N] [--break BUNDLE]...
//
// Prints "contentserver: N bundles on http://127.0.0.1:PORT" once it listens, then one line per
// request, "GET <bundle> <status>". A broken bundle is served with bytes that do not match the
// manifest. Stops on SIGINT or SIGTERM.
#include <httplib.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/Content.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/ParseNumber.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/AssestBundleManager.h"
#include "game/content/AssetNaming.h"
#include "game/content/BundlePacker.h"
#include "game/content/TemplateIndex.h"
#include "game/core/SceneNameForIndex.h"

namespace {

constexpr int kLastSceneIndex = 63;

// How the game reads a texture folder of the pack: as interface pictures or paint textures. Folders
// the builders read straight from the pack are not served.
enum class ImageGroup { Pictures, Textures, None };

ImageGroup groupOf(std::string_view folder) {
  if (folder.starts_with("Texture/UI/HandleCore/HandleMats")) return ImageGroup::None;
  if (folder.starts_with("Texture/Props/") || folder == "Texture/Fashion/TableClothBack")
    return ImageGroup::Textures;
  for (std::string_view pictures : {"Texture/UI/", "Texture/Fashion/"})
    if (folder.starts_with(pictures)) return ImageGroup::Pictures;
  for (std::string_view pictures :
       {"Texture/Sticker", "Texture/Sticker3D", "Texture/HandleSticker"})
    if (folder == pictures) return ImageGroup::Pictures;
  return ImageGroup::None;
}

std::string parentOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
}

std::string extensionOf(std::string_view file) {
  const auto dot = file.rfind('.');
  return std::string(dot == std::string_view::npos ? std::string_view{} : file.substr(dot));
}

class Bundles {
 public:
  std::map<std::string, game::BundleSource>& all() { return bundles_; }
  std::string error;

  void addFile(const std::string& bundle, const std::string& name, const std::string& file) {
    const auto bytes = engine::readFile(file);
    if (!bytes) {
      error = "cannot read " + file;
      return;
    }
    source(bundle).files.push_back({name, engine::toBytes(*bytes)});
  }
  void describe(const std::string& bundle, const char* key, std::vector<std::string> names) {
    descriptions_[bundle][key] = std::move(names);
  }
  // Writes each bundle's description into it; folders of the pack that map to one bundle name
  // would mix their media, so that is an error.
  void finish(const std::map<std::string, std::set<std::string>>& foldersByBundle) {
    for (const auto& [bundle, folders] : foldersByBundle)
      if (folders.size() > 1) error = "bundle " + bundle + " would hold more than one folder";
    for (auto& [bundle, doc] : descriptions_)
      source(bundle).files.push_back({"bundle.json", engine::toBytes(doc.dump())});
  }

 private:
  game::BundleSource& source(const std::string& bundle) {
    auto& b = bundles_[bundle];
    b.name = bundle;
    return b;
  }
  std::map<std::string, game::BundleSource> bundles_;
  std::map<std::string, nlohmann::json> descriptions_;
};

// The media folders of the pack, by the bundle name the game reads them from.
void addMedia(Bundles& out, std::map<std::string, std::set<std::string>>& folders) {
  auto& pack = engine::resources();
  for (auto kind : {engine::ResourceKind::Texture, engine::ResourceKind::Audio}) {
    for (const engine::ResourceEntry* e : pack.list("", kind)) {
      const std::string folder = parentOf(e->path);
      std::string bundle;
      if (kind == engine::ResourceKind::Audio) {
        bundle = game::folderBundleName(folder);
      } else if (const ImageGroup group = groupOf(folder); group != ImageGroup::None) {
        bundle = group == ImageGroup::Pictures ? game::spriteBundleName(folder)
                                               : game::textureBundleName(folder);
      } else {
        continue;
      }
      folders[bundle].insert(folder);
      out.addFile(bundle, std::string(e->name()) + extensionOf(e->file), pack.fileOf(*e));
    }
  }
}

// Templates by folder, the preload object in its own bundle, and one bundle per scene.
void addContent(Bundles& out, engine::World& world) {
  std::map<std::string, std::vector<std::string>> templates;
  for (const std::string& path : game::templatePathsUnder(world, "")) {
    const bool preload = path == game::kPreloadPath;
    templates[preload ? std::string(game::kPreloadBundle) : game::folderBundleName(parentOf(path))]
        .push_back(path);
  }
  for (auto& [bundle, paths] : templates) out.describe(bundle, "templates", std::move(paths));
  for (int index = 0; index <= kLastSceneIndex; ++index) {
    const auto* entry = world.scenes().find(index);
    const auto bundle = game::SceneBundleName(index);
    if (entry && bundle) out.describe(game::toLowerAscii(*bundle), "scenes", {entry->info.name});
  }
}

struct Options {
  std::string pack;
  int port = 0;
  std::set<std::string> broken;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--port" || arg == "--break") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--break") {
        o.broken.insert(value);
      } else if (auto port = engine::parseNumber<int>(value); port && *port >= 0 && *port < 65536) {
        o.port = *port;
      } else {
        return false;
      }
    } else if (o.pack.empty() && !arg.starts_with("--")) {
      o.pack = arg;
    } else {
      return false;
    }
  }
  return !o.pack.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s PACK_FOLDER [--port N] [--break BUNDLE]...\n", argv[0]);
    return 2;
  }
  engine::setLogThreshold(engine::LogLevel::Warn);
  if (!engine::resources().open(options.pack)) return 1;
  engine::World world;
  assets::registerContent(world);

  Bundles bundles;
  std::map<std::string, std::set<std::string>> folders;
  addMedia(bundles, folders);
  addContent(bundles, world);
  bundles.finish(folders);
  std::vector<game::BundleSource> list;
  for (auto& [name, bundle] : bundles.all()) list.push_back(std::move(bundle));
  const auto packed = bundles.error.empty() ? game::packBundles(list) : game::PackedBundles{};
  const std::string error = bundles.error.empty() ? packed.error : bundles.error;
  if (!error.empty()) {
    std::fprintf(stderr, "contentserver: %s\n", error.c_str());
    return 1;
  }

  std::map<std::string, std::string> served;
  for (const auto& file : packed.files)
    served[std::string(game::kWin64BundlePath) + file.name] =
        options.broken.contains(file.name) ? "not the bundle" : engine::toString(file.bytes);

  httplib::Server server;
  server.Get(R"(/.*)", [&served](const httplib::Request& req, httplib::Response& res) {
    auto it = served.find(req.path);
    res.status = it == served.end() ? 404 : 200;
    if (it != served.end()) res.set_content(it->second, "application/octet-stream");
    std::string name = req.path;
    if (name.starts_with(game::kWin64BundlePath))
      name.erase(0, std::strlen(game::kWin64BundlePath));
    std::printf("GET %s %d\n", name.c_str(), res.status);
    std::fflush(stdout);
  });
  const int port = options.port == 0
                       ? server.bind_to_any_port("127.0.0.1")
                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
  if (port < 0) {
    std::fprintf(stderr, "contentserver: cannot listen on port %d\n", options.port);
    return 1;
  }

  // The signals are taken by this thread alone; the server answers on its own.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::thread listening([&server] { server.listen_after_bind(); });
  std::printf("contentserver: %zu bundles on http://127.0.0.1:%d\n", packed.files.size(), port);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  server.stop();
  listening.join();
  return 0;
}
