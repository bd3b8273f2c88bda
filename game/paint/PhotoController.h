#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/Image.h"
#include "engine/scene/Singleton.h"

namespace game {

// The album's picture files and the in-memory pictures, for the whole process. Photos live in
// the data folder's "photos" and survive restarts. Encoding and writing run on one worker thread
// from a copy of the pixels fixed before it starts; each file appears whole or not at all.
class PhotoController : public engine::MonoSingletonDontDestroy<PhotoController> {
 public:
  // A picture file from a folder anyone can write to is refused beyond these.
  static constexpr uintmax_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxSide = 4096;

  struct Picture {
    std::string name;
    std::shared_ptr<const engine::Image> image;
  };
  // Pictures loaded at start (by photo number), then the photos taken since.
  std::vector<Picture> textures;
  // CPU copies of painted surfaces the cleaning modes read ("PaintRt", "DryRt").
  std::map<std::string, engine::Image> texturesRT;

  PhotoController();
  ~PhotoController() override;

  void Init() override;
  void onDestroy() override;

  // The folder of the album files.
  static std::filesystem::path folder();

  // Queues the PNG encode and the write of folder/imageName.png and returns at once.
  void SaveImage(std::shared_ptr<const engine::Image> image, const std::filesystem::path& folder,
                 const std::string& imageName);
  // The next album photo: names it "LV." + photoIndex (saving the next index first), queues its
  // file and shows it in the album; returns the name.
  std::string SavePhoto(engine::Image photo);
  // Keeps a copy of a painted surface, for phone cases only.
  void SaveRenderTextureToTexture2D(const engine::Image& surface, const std::string& imageName);

  // Loads the album folder.
  void PhotoInit();
  // Loads every picture file of a folder not loaded yet, by photo number; a missing folder gives
  // none.
  void LoadAllImages(const std::filesystem::path& folder);
  // Appends one picture file to `textures`; false (logged) when it is unreadable or too big.
  bool LoadImage(const std::filesystem::path& file);

  // Returns once every queued write has finished.
  void waitForWrites();

 private:
  class Writer;
  std::unique_ptr<Writer> writer_;
};

// The album's file extensions, compared without case.
bool isPictureFile(const std::filesystem::path& file);

}  // namespace game
