/*
 * Gives the catalogs one replaceable source of art, templates and downloads, plus helpers to
 * order, pick and report what it returns. catalogSource() starts out with the built-in functions
 * and returns a mutable reference, so a replacement affects later calls everywhere.
 * downloadInOrder runs its steps through that source. The sort helpers order items by the number
 * in their names, and the picture helpers tolerate indexes past the end.
 */
#include "game/content/CatalogSource.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/Log.h"
#include "engine/resources/ResourcePack.h"
#include "engine/scene/World.h"
#include "game/content/TemplateIndex.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"

namespace game {

std::vector<CatalogImage> packImages(std::string_view folder) {
  std::vector<CatalogImage> out;
  auto& pack = engine::resources();
  // Entries without a loadable texture are skipped, so the result can be shorter than the folder's
  // listing.
  for (const engine::ResourceEntry* e : pack.list(folder, engine::ResourceKind::Texture))
    if (auto image = pack.texture(e->path)) out.push_back({std::string(e->name()), image});
  return out;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

CatalogSource builtInCatalogSource() {
  CatalogSource s;
  s.textures = packImages;
  s.pictures = packImages;
  s.templates = [](std::string_view folder) {
    engine::World* world = engine::World::current();
    return world ? templatePathsUnder(*world, folder) : std::vector<std::string>{};
  };
  // The hooks are looked up on each call, so they may be set after the source is built. An unset
  // hook means built-in mode.
  s.isABLoad = [] { return gameLinks().isABLoad && gameLinks().isABLoad(); };
  s.loadWait = [](const std::string& name, std::function<void()> done) {
    if (gameLinks().loadWait) return gameLinks().loadWait(name, std::move(done));
    // With no download hook the completion still runs, otherwise the caller's chain would stop
    // here.
    done();
  };
  s.loadWaitFlies = [](const std::string&, std::function<void()> done) { done(); };
  return s;
}

CatalogSource& catalogSource() {
  static CatalogSource source = builtInCatalogSource();
  return source;
}

int32_t catalogNumber(std::string_view name) {
  return GameController::GetStringInt(name);
}

int32_t catalogJoinedNumber(std::string_view name) {
  // Digits are joined across the whole name: "a12_b3" gives 123. A minus sign is ignored, and a
  // number above 2147483647 fails to parse and gives 0.
  std::string digits;
  std::ranges::copy_if(name, std::back_inserter(digits), isDigit);
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc()) {
    engine::logWarn("catalog: no number in the name \"{}\"; using 0", name);
    return 0;
  }
  return value;
}

std::string_view catalogLastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void sortByNumber(std::vector<CatalogImage>& images, int32_t (*number)(std::string_view)) {
  std::vector<std::pair<int32_t, CatalogImage>> keyed;
  // The number is computed once per image, before the image is moved into the pair. Equal numbers
  // keep their incoming order.
  for (auto& image : images) keyed.emplace_back(number(image.name), std::move(image));
  std::ranges::stable_sort(keyed, {}, &std::pair<int32_t, CatalogImage>::first);
  images.clear();
  for (auto& [key, image] : keyed) images.push_back(std::move(image));
}

void sortByNumber(std::vector<std::string>& templatePaths) {
  std::vector<std::pair<int32_t, std::string>> keyed;
  // Taking the last component keeps digits in folder names out of the sort key.
  for (auto& path : templatePaths)
    keyed.emplace_back(catalogNumber(catalogLastComponent(path)), std::move(path));
  std::ranges::stable_sort(keyed, {}, &std::pair<int32_t, std::string>::first);
  templatePaths.clear();
  for (auto& [key, path] : keyed) templatePaths.push_back(std::move(path));
}

engine::Sprite catalogPicture(const std::vector<CatalogImage>& images, size_t i) {
  // An index past the end or a null image gives a default sprite, so items can outnumber pictures.
  if (i >= images.size() || !images[i].image) return {};
  return engine::Sprite::whole(*images[i].image);
}

std::shared_ptr<const engine::Image> catalogTexture(const std::vector<CatalogImage>& images,
                                                    size_t i) {
  return i < images.size() ? images[i].image : nullptr;
}

void checkArtCount(std::string_view owner, std::string_view folder, size_t have, size_t need) {
  // Three pictures for five items are reported; surplus pictures are not.
  if (have < need)
    engine::logError("{}: {} holds {} pictures for {} items; the rest are left without one", owner,
                     folder, have, need);
}

void reportCatalogSizes(std::string_view owner, const std::vector<CategorySize>& sizes) {
  std::string line;
  for (const CategorySize& c : sizes) {
    if (c.count == 0)
      engine::logError("{}: the {} category is empty; its selection list shows nothing", owner,
                       c.name);
    // Builds one summary such as "A 3, B 0"; empty categories appear in it besides getting their
    // own error.
    line += fmt::format("{}{} {}", line.empty() ? "" : ", ", c.name, c.count);
  }
  engine::logInfo("{}: {}", owner, line);
}

void downloadInOrder(std::vector<CatalogDownload> steps, std::function<void()> done) {
  if (steps.empty()) return done();
  CatalogDownload first = std::move(steps.front());
  steps.erase(steps.begin());
  // Holds the remaining steps and starts them when the current one completes. It moves them out,
  // so a loader must call it exactly once: a loader that never does ends the chain without done.
  auto next = [rest = std::move(steps), done = std::move(done)]() mutable {
    downloadInOrder(std::move(rest), std::move(done));
  };
  auto& source = catalogSource();
  auto& load = first.family ? source.loadWaitFlies : source.loadWait;
  // A source without this loader skips the step and goes on with the rest.
  if (!load) return next();
  load(first.name, std::move(next));
}

}  // namespace game
