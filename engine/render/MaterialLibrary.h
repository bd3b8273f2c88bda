#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

// Materials of the content by resource path, as the content builders make them: one by path, or
// all under a folder (at any depth) in name order, like the pack's other resources.
class MaterialLibrary {
 public:
  void add(std::string path, Material material) {
    materials_[std::move(path)] = std::move(material);
  }
  const Material* find(std::string_view path) const;
  std::vector<const Material*> list(std::string_view folder) const;

 private:
  std::map<std::string, Material, std::less<>> materials_;
};

MaterialLibrary& materials();

}  // namespace engine
