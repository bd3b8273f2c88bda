/*
 * Keeps materials in a map ordered by path and hands out pointers into it. Map nodes stay put, so
 * a pointer survives later additions, but adding the same path again overwrites the material
 * behind it.
 */
#include "engine/render/MaterialLibrary.h"

#include <algorithm>

namespace engine {
namespace {

std::string_view nameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const Material* MaterialLibrary::find(std::string_view path) const {
  auto it = materials_.find(path);
  return it == materials_.end() ? nullptr : &it->second;
}

std::vector<const Material*> MaterialLibrary::list(std::string_view folder) const {
  std::vector<std::pair<std::string_view, const Material*>> found;
  // The slash keeps folder "a/b" from matching "a/bc/x".
  const std::string prefix = std::string(folder) + "/";
  for (const auto& [path, material] : materials_)
    if (path.starts_with(prefix)) found.emplace_back(path, &material);
  // Stable, so equal names keep the map's path order.
  std::ranges::stable_sort(found, {}, [](const auto& f) { return nameOf(f.first); });
  std::vector<const Material*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

MaterialLibrary& materials() {
  static MaterialLibrary library;
  return library;
}

}  // namespace engine
