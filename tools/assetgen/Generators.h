#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/Pack.h"
#include "tools/assetgen/Paint2D.h"

namespace assetgen {

// One independent piece of the pack; jobs run on several threads and each adds its own entries.
struct Job {
  std::string name;
  std::function<void(Pack&)> run;
};

// Paint: colour swatches, paint textures, brushes, relief and pattern pictures, case surfaces.
void addPaintJobs(std::vector<Job>& jobs);
// Decorations: stickers, 3D stickers, pendants, shop decorations, interface pictures, customers.
void addDecorJobs(std::vector<Job>& jobs);
// Blank models: their pictures and meshes, handle cores, bubble cases, tool meshes.
void addModelJobs(std::vector<Job>& jobs);
// Stencil sheets and masks of the pattern-colouring mode.
void addStencilJobs(std::vector<Job>& jobs);
// Sounds: fixed clips, praise voices, customer talk.
void addSoundJobs(std::vector<Job>& jobs, const std::string& scratchFolder);
// The dyeing modes: the watercolour drop.
void addDyeingJobs(std::vector<Job>& jobs);
// Customers: the body parts of the shop's figures and their faces.
void addCustomerJobs(std::vector<Job>& jobs);
// Catalog data (colour lists) as text resources.
void addDataJobs(std::vector<Job>& jobs);
// Acrylic blob meshes and the wipe's sponge stamp.
void addCleaningJobs(std::vector<Job>& jobs);

// Shared looks.
Rgba patternPixel(int pattern, vec2 uv);  // uv in 0..1, pattern 0..kPatternLooks-1
constexpr int kPatternLooks = 10;
std::string numbered(const std::string& prefix, int n);  // "Spray" + 1 -> "Spray1"

// The contact sheet of every picture of the pack, with their paths.
engine::Image contactSheet(const Pack& pack);

}  // namespace assetgen
