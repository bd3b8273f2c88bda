/*
 * Converts between Image and encoded bytes with stb, in memory or through files. The file helpers
 * are thin layers: saving encodes to a buffer and writes it, loading reads the whole file and
 * hands it to decodeImage().
 */
#include "engine/image/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// stb may deliver its output in several pieces, so each call appends to the vector passed as ctx.
void appendBytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

bool writeFile(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    logError("cannot write picture {}: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const Image& img) {
  std::vector<uint8_t> out;
  if (img.empty()) return out;
  // Four channels per pixel and a stride of width * 4, since rows are stored without padding.
  stbi_write_png_to_func(appendBytes, &out, img.width(), img.height(), 4, img.data(),
                         img.width() * 4);
  return out;
}

std::vector<uint8_t> encodeJpeg(const Image& img, int quality) {
  std::vector<uint8_t> out;
  if (img.empty()) return out;
  stbi_write_jpg_to_func(appendBytes, &out, img.width(), img.height(), 4, img.data(), quality);
  return out;
}

std::optional<std::pair<int, int>> probeImageSize(const uint8_t* bytes, size_t size) {
  int w = 0, h = 0, n = 0;
  // stb takes the length as an int; testing the size first means the cast only sees values that
  // fit.
  if (size > static_cast<size_t>(INT32_MAX) ||
      !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n))
    return std::nullopt;
  return std::pair{w, h};
}

std::optional<Image> decodeImage(const uint8_t* bytes, size_t size) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n still receives the file's own channel
  // count.
  stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    logError("cannot decode picture: {}", stbi_failure_reason());
    return std::nullopt;
  }
  Image img(w, h);
  // Relies on Color32 being four bytes in r, g, b, a order. The constructor has already marked the
  // whole picture dirty, so no further mark is needed.
  std::memcpy(img.data(), px, static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return img;
}

bool savePng(const Image& img, const std::string& path) {
  return writeFile(encodePng(img), path);
}

bool saveJpeg(const Image& img, const std::string& path, int quality) {
  return writeFile(encodeJpeg(img, quality), path);
}

std::optional<Image> loadImage(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    logError("cannot open picture {}: {}", path, std::strerror(errno));
    return std::nullopt;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return decodeImage(bytes.data(), bytes.size());
}

}  // namespace engine
