/*
 * Keeps a process-wide sorted set of template paths beside the registry of each world.
 * Registration writes to both; a listing walks the set, filters it by folder and sorts what is
 * left. The set is shared between worlds, so the registry check keeps out paths that only another
 * world can build.
 */
#include "game/content/TemplateIndex.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

std::set<std::string, std::less<>>& recorded() {
  static std::set<std::string, std::less<>> paths;
  return paths;
}

std::string_view lastComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isUnder(std::string_view path, std::string_view folder) {
  if (folder.empty()) return true;
  if (folder.back() == '/') folder.remove_suffix(1);
  // The slash test stops "a/b" from matching "a/bc"; the folder's own path is not under itself
  // either.
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

}  // namespace

void addTemplate(engine::World& world, std::string path, engine::TemplateBuilder builder) {
  // Record first: the next line moves the string away.
  recorded().insert(path);
  world.templates().add(std::move(path), std::move(builder));
}

std::vector<std::string> templatePathsUnder(engine::World& world, std::string_view folder) {
  std::vector<std::string> out;
  auto& templates = world.templates();
  for (const auto& path : recorded())
    if (isUnder(path, folder) && templates.has(path)) out.push_back(path);
  // The set iterates in path order and the sort is stable, which settles ties by full path.
  std::ranges::stable_sort(out, {}, [](const std::string& p) { return lastComponent(p); });
  return out;
}

void clearTemplateIndex() {
  recorded().clear();
}

}  // namespace game
