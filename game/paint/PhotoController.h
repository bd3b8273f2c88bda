#pragma once

#include <cstdint>
#include <deque>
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
// An album grows by a photo a level, so its pictures are decoded only while something shows them
// (and a few recent ones are kept); the start reads the headers alone.
class PhotoController : public engine::MonoSingletonDontDestroy<PhotoController> {
 public:
  // A picture file from a folder anyone can write to is refused beyond these.
  static constexpr uintmax_t kMaxFileBytes = 32u << 20;
  static constexpr int kMaxSide = 4096;
  // Decoded pictures kept after the last page showing them went.
  static constexpr size_t kRecentPictures = 6;

  struct Picture {
    std::string name;
    std::filesystem::path file;
    int width = 0, height = 0;
    // Decoded while shown or recent; empty otherwise.
    std::weak_ptr<const engine::Image> image;
    // A photo of this run until its file is written; kept for the run when the write failed.
    std::shared_ptr<const engine::Image> unsaved;
  };
  // The album's pictures: the files found at start (by photo number), then the photos taken
  // since. Loaded on demand through Load.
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
  // Appends one picture file to `textures` from its header; false (logged) when it is
  // unreadable, no picture or too big.
  bool LoadImage(const std::filesystem::path& file);

  // The album picture of that name, decoded now if nothing holds it; null (logged) when there is
  // none or its file no longer decodes. Holding the pointer keeps the picture decoded.
  std::shared_ptr<const engine::Image> Load(const std::string& name);
  // How many album pictures are decoded now.
  size_t decodedCount() const;

  // Returns once every queued write has finished.
  void waitForWrites();

 private:
  class Writer;
  Picture* find(const std::string& name);
  void remember(std::shared_ptr<const engine::Image> image);
  // Lets go of the photos of this run whose files are written now.
  void collectWrites();

  std::unique_ptr<Writer> writer_;
  std::deque<std::shared_ptr<const engine::Image>> recent_;
};

// The album's file extensions, compared without case.
bool isPictureFile(const std::filesystem::path& file);

}  // namespace game
