#include "game/paint/PhotoController.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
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

  // The files written (true) or failed (false) since the last call.
  std::vector<std::pair<fs::path, bool>> takeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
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
      const bool written = write(job);
      job.image.reset();  // a picture nothing else holds goes here, not under the lock
      lock.lock();
      done_.emplace_back(std::move(job.file), written);
      busy_ = false;
      idle_.notify_all();
    }
  }

  static bool write(const Job& job) {
    const std::vector<uint8_t> png = engine::encodePng(*job.image);
    if (png.empty()) {
      engine::logError("Failed to encode image to JPG.");
      return false;
    }
    engine::AtomicFile file;
    std::string error = file.open(job.file.string());
    if (error.empty()) error = file.write({reinterpret_cast<const char*>(png.data()), png.size()});
    if (error.empty()) error = file.commit();
    if (!error.empty()) {
      engine::logError("Error saving image: {}", error);
      return false;
    }
    engine::logInfo("Image saved successfully: {}", job.file.string());
    return true;
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::pair<fs::path, bool>> done_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;
};

namespace {

// An album entry before its picture is decoded: no texture, the size from the header.
engine::Sprite placeholder(const PhotoController::Picture& p) {
  return {nullptr, {0, 0, p.width, p.height}};
}

constexpr size_t kHeadBytes = 64u << 10;

// The first bytes of a file, enough for a picture header.
std::optional<std::string> readHead(const fs::path& file, size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out(bytes, '\0');
  in.read(out.data(), static_cast<std::streamsize>(bytes));
  out.resize(static_cast<size_t>(in.gcount()));
  return out;
}

std::optional<std::pair<int, int>> probe(const std::string& bytes) {
  return engine::probeImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

struct PictureFile {
  std::string bytes;
  int width = 0, height = 0;
  std::string error;  // empty when the file is a picture within the limits
};

PictureFile failure(std::string why) {
  PictureFile out;
  out.error = std::move(why);
  return out;
}

// A picture file's header, or all of its bytes, checked against the limits before decoding.
PictureFile readPictureFile(const fs::path& file, bool whole) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) return failure(ec.message());
  if (size > PhotoController::kMaxFileBytes)
    return failure(fmt::format("{} bytes is more than a photo", size));
  std::optional<std::string> bytes = whole ? engine::readFile(file) : readHead(file, kHeadBytes);
  auto dims = bytes ? probe(*bytes) : std::nullopt;
  // A header past the first bytes (a large metadata block) needs the whole file.
  if (!dims && bytes && bytes->size() < size) {
    bytes = engine::readFile(file);
    dims = bytes ? probe(*bytes) : std::nullopt;
  }
  if (!bytes) return failure("unreadable");
  if (!dims) return failure("not a picture");
  const int side = PhotoController::kMaxSide;
  if (dims->first > side || dims->second > side)
    return failure(fmt::format("{}x{} is larger than {} a side", dims->first, dims->second, side));
  return {std::move(*bytes), dims->first, dims->second, {}};
}

}  // namespace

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
  gameLinks().photoWritesDone = [] {
    if (HasInstance()) Instance()->waitForWrites();
  };
  gameLinks().photoTextures = [] {
    std::vector<std::pair<std::string, engine::Sprite>> out;
    for (const Picture& p : Instance()->textures) out.emplace_back(p.name, placeholder(p));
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
  // An index past every photo the album holds (the last run ended between saving the index and
  // writing its newest photo) takes that number again, so the album's numbers have no gaps.
  int next = 1;
  for (const Picture& p : textures) next = std::max(next, GameController::GetStringInt(p.name) + 1);
  gc.photoIndex = std::min(gc.photoIndex, next);
  const std::string name = "LV." + std::to_string(gc.photoIndex);
  ++gc.photoIndex;
  QXLocalStorage::setIntItem(SaveKeys::photoIndex.name, gc.photoIndex);
  auto image = std::make_shared<const engine::Image>(std::move(photo));
  collectWrites();
  SaveImage(image, dir, name);
  Picture& picture = textures.emplace_back(
      Picture{name, dir / (name + ".png"), image->width(), image->height(), image, image});
  remember(image);
  gc.SpritesDay.insert_or_assign(name, placeholder(picture));
  return name;
}

void PhotoController::SaveRenderTextureToTexture2D(const engine::Image& surface,
                                                   const std::string& imageName) {
  if (GameController::Instance()->ModeIndex != 0) return;
  texturesRT.insert_or_assign(imageName, surface);
}

void PhotoController::PhotoInit() {
  // Pictures already listed stay: the album's entries name them.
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
    if (std::ranges::none_of(textures, [&](const Picture& p) { return p.file == file; }))
      LoadImage(file);
}

bool PhotoController::LoadImage(const fs::path& file) {
  const PictureFile read = readPictureFile(file, false);
  if (!read.error.empty()) {
    engine::logError("Error reading image from path: {} Error: {}", file.string(), read.error);
    return false;
  }
  textures.push_back({file.filename().string(), file, read.width, read.height, {}, nullptr});
  engine::logInfo("Image loaded successfully: {}::{}", file.string(), textures.size());
  return true;
}

std::shared_ptr<const engine::Image> PhotoController::Load(const std::string& name) {
  collectWrites();
  Picture* picture = find(name);
  if (!picture) {
    engine::logError("PhotoController: no album picture {}", name);
    return nullptr;
  }
  if (auto held = picture->image.lock()) {
    remember(held);
    return held;
  }
  // The file may have changed since the start: the same limits again.
  PictureFile read = readPictureFile(picture->file, true);
  std::optional<engine::Image> image;
  if (read.error.empty()) {
    image =
        engine::decodeImage(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size());
    if (!image) read.error = "not a picture";
  }
  if (!read.error.empty()) {
    engine::logError("Error reading image from path: {} Error: {}", picture->file.string(),
                     read.error);
    return nullptr;
  }
  auto held = std::make_shared<const engine::Image>(std::move(*image));
  picture->image = held;
  remember(held);
  return held;
}

size_t PhotoController::decodedCount() const {
  return static_cast<size_t>(
      std::ranges::count_if(textures, [](const Picture& p) { return !p.image.expired(); }));
}

PhotoController::Picture* PhotoController::find(const std::string& name) {
  auto it = std::ranges::find(textures, name, &Picture::name);
  return it == textures.end() ? nullptr : &*it;
}

void PhotoController::remember(std::shared_ptr<const engine::Image> image) {
  std::erase(recent_, image);
  recent_.push_front(std::move(image));
  if (recent_.size() > kRecentPictures) recent_.pop_back();
}

void PhotoController::collectWrites() {
  if (!writer_) return;
  for (const auto& [file, written] : writer_->takeDone()) {
    if (!written) continue;  // the only copy stays in memory for this run
    for (Picture& p : textures)
      if (p.file == file) p.unsaved.reset();
  }
}

void PhotoController::waitForWrites() {
  if (writer_) writer_->wait();
  collectWrites();
}

}  // namespace game
