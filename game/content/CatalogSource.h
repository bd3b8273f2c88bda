#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Sprite.h"

namespace game {

// One picture or texture of a catalog folder with its name; the number in the name orders it.
struct CatalogImage {
  std::string name;
  std::shared_ptr<const engine::Image> image;
};

// Where the catalogs take their media and templates from. The built-in hooks read the content
// pack; the asset loader replaces them for bundle mode, where the folder names a bundle group.
struct CatalogSource {
  // Every texture of a folder ("Texture/Props/Spray"), in load order.
  std::function<std::vector<CatalogImage>(std::string_view folder)> textures;
  // Every interface picture of a folder ("Texture/UI/SprayColorUI"), in load order.
  std::function<std::vector<CatalogImage>(std::string_view folder)> pictures;
  // Resource paths of every object template under a folder ("prefabs/sticker"), in load order.
  std::function<std::vector<std::string>(std::string_view folder)> templates;
  // Bundle mode: the catalogs download their groups before reading them.
  std::function<bool()> isABLoad;
  // Downloads the bundle of that name (case ignored), then calls done, also on failure.
  std::function<void(const std::string& name, std::function<void()> done)> loadWait;
  // Downloads every bundle whose name contains the text (lower-cased), then calls done.
  std::function<void(const std::string& name, std::function<void()> done)> loadWaitFlies;
};

// The process-wide source, starting with the built-in hooks.
CatalogSource& catalogSource();
// Built-in mode: textures and pictures from engine::resources(), templates from the current world's
// template index; isABLoad and loadWait follow gameLinks(), loadWaitFlies completes at once.
CatalogSource builtInCatalogSource();
// Every texture of a folder of the built-in content pack, in load order.
std::vector<CatalogImage> packImages(std::string_view folder);

// First run of decimal digits of a name; a name without one is logged and reads as 0.
int32_t catalogNumber(std::string_view name);
// Every run of decimal digits joined in order ("HandleMat 2_10" gives 210); none reads as 0.
int32_t catalogJoinedNumber(std::string_view name);
// The text after the last '/', or the whole path.
std::string_view catalogLastComponent(std::string_view path);

// Stable ascending sort by a number taken from each name.
void sortByNumber(std::vector<CatalogImage>& images, int32_t (*number)(std::string_view));
void sortByNumber(std::vector<std::string>& templatePaths);

// Element i, or empty when the folder has fewer: the catalogs never index past their art.
engine::Sprite catalogPicture(const std::vector<CatalogImage>& images, size_t i);
std::shared_ptr<const engine::Image> catalogTexture(const std::vector<CatalogImage>& images,
                                                    size_t i);
// Logs once when a folder holds fewer pictures than its category has items.
void checkArtCount(std::string_view owner, std::string_view folder, size_t have, size_t need);

// Once a catalog is read: one line with the size of each category, and an error for each empty
// one, whose selection list would show nothing.
struct CategorySize {
  std::string_view name;
  size_t count = 0;
};
void reportCatalogSizes(std::string_view owner, const std::vector<CategorySize>& sizes);

// Runs the downloads one after another, then done. Each step is a bundle name and whether it names
// a family (loadWaitFlies) rather than one bundle (loadWait).
struct CatalogDownload {
  std::string name;
  bool family = false;
};
void downloadInOrder(std::vector<CatalogDownload> steps, std::function<void()> done);

}  // namespace game
