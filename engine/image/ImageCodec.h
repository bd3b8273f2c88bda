#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

std::vector<uint8_t> encodePng(const Image& img);
std::vector<uint8_t> encodeJpeg(const Image& img, int quality = 90);
// Decodes PNG, JPEG and the other formats stb_image reads; nothing on bad bytes (logged).
std::optional<Image> decodeImage(const uint8_t* bytes, size_t size);
// Width and height from the header alone, without decoding; nothing when the bytes are no
// picture stb_image reads.
std::optional<std::pair<int, int>> probeImageSize(const uint8_t* bytes, size_t size);

// File helpers; failures are logged and reported as false / nothing.
bool savePng(const Image& img, const std::string& path);
bool saveJpeg(const Image& img, const std::string& path, int quality = 90);
std::optional<Image> loadImage(const std::string& path);

}  // namespace engine
