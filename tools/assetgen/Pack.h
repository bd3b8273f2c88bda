#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/resources/ResourcePack.h"

namespace assetgen {

// The content pack being made: every entry with its bytes, collected from generators that may
// run on several threads, then written in path order with the index. A picture also stays in
// memory for the contact sheet.
class Pack {
 public:
  void addTexture(const std::string& path, const engine::Image& img);
  void addMesh(const std::string& path, const engine::Mesh& mesh);
  void addAudio(const std::string& path, std::vector<uint8_t> wav);
  void addText(const std::string& path, const std::string& json);

  // Writes changed files only (an unchanged build keeps its files and times) and "index.json".
  bool write(const std::string& folder) const;

  struct Picture {
    std::string path;
    std::shared_ptr<const engine::Image> image;
  };
  std::vector<Picture> pictures() const;  // in path order
  size_t size() const;

 private:
  struct Item {
    engine::ResourceKind kind;
    std::string file;
    std::vector<uint8_t> bytes;
    std::shared_ptr<const engine::Image> image;
  };
  void add(const std::string& path, Item item);
  mutable std::mutex mutex_;
  std::map<std::string, Item> items_;
};

// Writes bytes to a file unless it already holds exactly them; creates parent folders.
bool writeIfChanged(const std::string& file, const std::vector<uint8_t>& bytes);

}  // namespace assetgen
