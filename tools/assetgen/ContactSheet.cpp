/*
 * Lays out every picture of a pack on one labelled sheet for checking by eye. contactSheet()
 * groups the pictures by folder, sorts each group, has section() draw it as a band of thumbnails,
 * and stacks the bands from top to bottom. All bands get the same width, which the final
 * row-by-row copy relies on.
 */
#include <algorithm>
#include <map>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Text.h"

namespace assetgen {
namespace {

// A cell is 12 pixels wider than its thumbnail, 6 on each side, and 22 taller, which leaves room
// for the name.
constexpr int kColumns = 20, kThumb = 88, kCellW = 100, kCellH = 110, kHeader = 34, kMargin = 16;

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}
std::string nameOf(const std::string& path) {
  // With no slash, rfind gives npos and adding 1 wraps to 0, so the whole path is the name.
  return path.substr(path.rfind('/') + 1);
}

// Names in the order the catalogs read them: by the number in the name, then by text.
bool byNumber(const Pack::Picture& a, const Pack::Picture& b) {
  // Reads the first run of digits, so Spray2 sorts before Spray10. A name without digits gets -1
  // and comes first; a run too long for a long makes std::stol throw.
  auto number = [](const std::string& s) {
    size_t i = s.find_first_of("0123456789");
    return i == std::string::npos
               ? -1L
               : std::stol(s.substr(i, s.find_first_not_of("0123456789", i) - i));
  };
  std::string na = nameOf(a.path), nb = nameOf(b.path);
  long ka = number(na), kb = number(nb);
  return ka != kb ? ka < kb : na < nb;
}

// A thumbnail over a light checkerboard, so that transparency shows.
void drawThumb(Canvas& cv, const engine::Image& img, vec2 topLeft) {
  // The longer side fills the thumbnail, and smaller pictures are enlarged.
  float scale = float(kThumb) / std::max(img.width(), img.height());
  int w = std::max(1, int(img.width() * scale)), h = std::max(1, int(img.height() * scale));
  int ox = int(topLeft.x) + (kThumb - w) / 2, oy = int(topLeft.y) + (kThumb - h) / 2;
  for (int y = 0; y < kThumb; ++y)
    for (int x = 0; x < kThumb; ++x) {
      bool dark = ((x / 8) + (y / 8)) % 2;
      cv.blendPixel(int(topLeft.x) + x, int(topLeft.y) + y, dark ? rgb(0xDCD8E4) : rgb(0xF2F0F6));
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Box-filter the source texels under this thumbnail texel.
      int sx0 = int(x / scale), sx1 = std::max(sx0 + 1, int((x + 1) / scale));
      int sy0 = int(y / scale), sy1 = std::max(sy0 + 1, int((y + 1) / scale));
      vec4 sum(0.0f);
      int n = 0;
      // The stride limits large pictures to a few samples per axis: a span of 23 texels is read in
      // steps of 5, giving 5 samples.
      for (int sy = sy0; sy < std::min(sy1, img.height()); sy += std::max(1, (sy1 - sy0) / 4))
        for (int sx = sx0; sx < std::min(sx1, img.width()); sx += std::max(1, (sx1 - sx0) / 4)) {
          engine::Color32 c = img.get(sx, sy);
          float a = c.a / 255.0f;
          // Colour is weighted by alpha so that clear texels don't tint the edges; the division by
          // sum.a below undoes the weighting.
          sum += vec4(c.r / 255.0f * a, c.g / 255.0f * a, c.b / 255.0f * a, a);
          ++n;
        }
      if (n == 0 || sum.a <= 0.0f) continue;
      sum /= float(n);
      cv.blendPixel(ox + x, oy + y, Rgba(vec3(sum) / sum.a, sum.a));
    }
}

// One folder's band: its title and a grid of thumbnails with their names.
Canvas section(const std::string& folder, const std::vector<Pack::Picture>& pics, int width) {
  // Rounds up, so 21 pictures take two rows.
  int rows = (int(pics.size()) + kColumns - 1) / kColumns;
  Canvas cv(width, kHeader + rows * kCellH, rgb(0xFFF8FB));
  const TextPainter& text = TextPainter::instance();
  vec2 mid(width * 0.5f, kHeader * 0.5f);
  cv.fill(roundRect(mid, vec2(width * 0.5f - kMargin, 13), 8), rgb(0xFFD6E6));
  text.draw(cv, folder + "  (" + std::to_string(pics.size()) + ")", mid, 18, rgb(0x6A2C4F));
  for (size_t i = 0; i < pics.size(); ++i) {
    // Picture 23 lands in column 3, row 1, at x = 16 + 300 and y = 34 + 110.
    vec2 cell(kMargin + (i % kColumns) * kCellW, kHeader + (i / kColumns) * kCellH);
    drawThumb(cv, *pics[i].image, cell + vec2((kCellW - kThumb) / 2, 0));
    std::string name = nameOf(pics[i].path);
    text.draw(cv, name, cell + vec2(kCellW * 0.5f, kThumb + 10), text.fit(name, kCellW - 6, 11),
              rgb(0x4A3A5A));
  }
  return cv;
}

}  // namespace

engine::Image contactSheet(const Pack& pack) {
  std::map<std::string, std::vector<Pack::Picture>> byFolder;
  for (auto& pic : pack.pictures()) byFolder[folderOf(pic.path)].push_back(pic);
  int width = kMargin * 2 + kColumns * kCellW;
  std::vector<engine::Image> bands;
  int height = 2 * kMargin;
  for (auto& [folder, pics] : byFolder) {
    // Pictures with equal names keep their order in the pack.
    std::stable_sort(pics.begin(), pics.end(), byNumber);
    bands.push_back(section(folder, pics, width).toImage());
    height += bands.back().height();
  }
  // Same colour as the bands' background, so the margins blend in.
  engine::Image sheet(width, height, {255, 248, 251, 255});
  int y = kMargin;
  for (auto& band : bands) {
    for (int row = 0; row < band.height(); ++row)
      std::copy(band.row(row), band.row(row) + width, sheet.row(y + row));
    y += band.height();
  }
  return sheet;
}

}  // namespace assetgen
