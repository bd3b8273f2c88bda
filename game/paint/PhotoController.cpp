#include "game/paint/PhotoController.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/image/ImageCodec.h"
#include "engine/image/Sprite.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/core/GameController.h"
#include "game/core/GameLinks.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"

namespace game {

namespace fs = std::filesystem;

// One thread that encodes and writes queued pictures in order. A picture is written to a
// temporary file that is renamed over the target once complete.
class PhotoController::Writer {
 public:
  Writer() : thread_([this] { run(); }) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();  // what was queued is still written
  }

  void add(std::shared_ptr<const engine::Image> image, fs::path file) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back({std::move(image), std::move(file)});
    }
    wake_.notify_all();
  }

  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

 private:
  struct Job {
    std::shared_ptr<const engine::Image> image;
    fs::path file;
  };

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      lock.unlock();
      write(job);
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  static void write(const Job& job) {
    const std::vector<uint8_t> png = engine::encodePng(*job.image);
    if (png.empty()) {
      engine::logError("Failed to encode image to JPG.");
      return;
    }
    engine::AtomicFile file;
    std::string error = file.open(job.file.string());
    if (error.empty()) error = file.write({reinterpret_cast<const char*>(png.data()), png.size()});
    if (error.empty()) error = file.commit();
    if (!error.empty()) {
      engine::logError("Error saving image: {}", error);
      return;
    }
    engine::logInfo("Image saved successfully: {}", job.file.string());
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;
};

bool isPictureFile(const fs::path& file) {
  std::string ext = file.extension().string();
  std::ranges::transform(ext, ext.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const char* const kKinds[] = {".jpg", ".jpeg", ".png", ".gif", ".bmp"};
  return std::ranges::find(kKinds, ext) != std::end(kKinds);
}

PhotoController::PhotoController() = default;
PhotoController::~PhotoController() = default;

void PhotoController::Init() {
  writer_ = std::make_unique<Writer>();
  gameLinks().photoInit = [] { Instance()->PhotoInit(); };
  gameLinks().photoTextures = [] {
    std::vector<std::pair<std::string, const engine::Image*>> out;
    for (const Picture& p : Instance()->textures) out.emplace_back(p.name, p.image.get());
    return out;
  };
}

void PhotoController::onDestroy() {
  writer_.reset();  // finishes the queued writes before the process can end
}

fs::path PhotoController::folder() {
  return engine::paths().dataDir() / "photos";
}

void PhotoController::SaveImage(std::shared_ptr<const engine::Image> image, const fs::path& dir,
                                const std::string& imageName) {
  if (!image || image->empty()) {
    engine::logError("Failed to encode image to JPG.");
    return;
  }
  if (!engine::ensureDir(dir)) {
    engine::logError("Error saving image: cannot make the folder {}", dir.string());
    return;
  }
  if (!writer_) writer_ = std::make_unique<Writer>();
  writer_->add(std::move(image), dir / (imageName + ".png"));
}

std::string PhotoController::SavePhoto(engine::Image photo) {
  GameController& gc = *GameController::Instance();
  const fs::path dir = folder();
  // A saved index behind the files (a lost or read-only store) must not write over a photo.
  std::error_code ec;
  while (fs::exists(dir / ("LV." + std::to_string(gc.photoIndex) + ".png"), ec)) ++gc.photoIndex;
  const std::string name = "LV." + std::to_string(gc.photoIndex);
  ++gc.photoIndex;
  QXLocalStorage::setIntItem(SaveKeys::photoIndex.name, gc.photoIndex);
  auto image = std::make_shared<const engine::Image>(std::move(photo));
  SaveImage(image, dir, name);
  textures.push_back({name, image});
  gc.SpritesDay.insert_or_assign(name, engine::Sprite::whole(*image));
  return name;
}

void PhotoController::SaveRenderTextureToTexture2D(const engine::Image& surface,
                                                   const std::string& imageName) {
  if (GameController::Instance()->ModeIndex != 0) return;
  texturesRT.insert_or_assign(imageName, surface);
}

void PhotoController::PhotoInit() {
  // Pictures already loaded stay: the album's entries point at them.
  LoadAllImages(folder());
}

void PhotoController::LoadAllImages(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  engine::removeStaleParts(dir);  // a write cut short by a crash
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec) && isPictureFile(entry.path())) files.push_back(entry.path());
  if (ec) engine::logWarn("PhotoController: listing {} stopped: {}", dir.string(), ec.message());
  // The listing order of a folder is arbitrary; the album reads by photo number.
  std::ranges::stable_sort(files, {}, [](const fs::path& p) {
    return std::pair{GameController::GetStringInt(p.filename().string()), p.filename().string()};
  });
  for (const fs::path& file : files)
    if (std::ranges::none_of(textures, [&](const Picture& p) { return p.name == file.filename(); }))
      LoadImage(file);
}

bool PhotoController::LoadImage(const fs::path& file) {
  auto fail = [&file](std::string_view why) {
    engine::logError("Error reading image from path: {} Error: {}", file.string(), why);
    return false;
  };
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) return fail(ec.message());
  if (size > kMaxFileBytes) return fail(fmt::format("{} bytes is more than a photo", size));
  const std::optional<std::string> bytes = engine::readFile(file);
  if (!bytes) return fail("unreadable");
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  const auto dims = engine::probeImageSize(data, bytes->size());
  if (!dims) return fail("not a picture");
  if (dims->first > kMaxSide || dims->second > kMaxSide)
    return fail(fmt::format("{}x{} is larger than {} a side", dims->first, dims->second, kMaxSide));
  std::optional<engine::Image> image = engine::decodeImage(data, bytes->size());
  if (!image) return fail("not a picture");
  textures.push_back(
      {file.filename().string(), std::make_shared<const engine::Image>(std::move(*image))});
  engine::logInfo("Image loaded successfully: {}::{}", file.string(), textures.size());
  return true;
}

void PhotoController::waitForWrites() {
  if (writer_) writer_->wait();
}

}  // namespace game
