#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"

namespace assetgen {
namespace {

// Four decimals keep the text short and the same on every build.
double rounded(float v) {
  return std::round(v * 10000.0) / 10000.0;
}

nlohmann::ordered_json colorJson(uint32_t hex) {
  Rgba c = rgb(hex);
  return nlohmann::ordered_json::array({rounded(c.r), rounded(c.g), rounded(c.b), rounded(c.a)});
}

std::string colorLists() {
  nlohmann::ordered_json root;
  for (const auto& cat : colorCategories()) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& c : cat.colors)
      list.push_back({{"name", c.name}, {"color", colorJson(c.hex)}});
    root[cat.listName] = list;
  }
  return root.dump(1) + "\n";
}

// The kit's built-in configuration for desktop builds: an app id and an empty desktop section,
// so that the kit starts with its local defaults. Publisher values come from settings.
std::string kitConfig() {
  nlohmann::ordered_json config = {{"other", {{"vj_app_id", "casecraft-desktop"}}},
                                   {"test", nlohmann::ordered_json::object()}};
  return config.dump(1) + "\n";
}

}  // namespace

void addDataJobs(std::vector<Job>& jobs) {
  jobs.push_back({"catalog data", [](Pack& p) {
                    p.addText("Data/Catalog/ColorLists", colorLists());
                    p.addText("QxConfig/configs", kitConfig());
                  }});
}

}  // namespace assetgen
