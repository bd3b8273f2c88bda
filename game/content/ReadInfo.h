#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Singleton.h"
#include "game/content/CatalogMap.h"
#include "game/content/CatalogSource.h"
#include "game/content/PaintColor.h"
#include "game/core/RecommendTables.h"

namespace game {

using PaintColorRef = std::shared_ptr<PaintColor>;
using PaintColorMap = CatalogMap<PaintColorRef>;

// The catalog of everything picked while decorating: five colour categories and three template
// categories, read in a fixed order so that ids run on across them. Saved progress stores these
// ids, so the order of categories and of items within one never depends on load timing.
// It also holds the recommendation tables of the coming level (RecommendDic, StateDic,
// StateFirstDic), which the core reads through recommendTables().
class ReadInfo : public engine::MonoSingletonDontDestroy<ReadInfo>, public RecommendTables {
 public:
  static constexpr int kCategoryCount = 8;
  static constexpr int kFirstRunUnlocks = 5;
  // Spray positions with a trial colour (specialId 0, 1, 2), and the first that is always usable.
  static constexpr int kFirstTrialSpray = 10, kFirstFreeSpray = 13;

  // Content settings: one colour per item of each colour category.
  std::vector<glm::vec4> SprayPaintColorList, MarkColorList, PropyleneColorList, WaterColorList,
      SyringeColorList;

  PaintColorMap PaintColorDic;
  int32_t curId = 0;
  PaintColorMap SprayPaintColorDic, MarkColorDic, PropyleneColorDic, WaterColorDic, SyringeColorDic,
      StickerDic, Sticker3DDic, PendantDic;

  // What each category loaded, by ColorType.
  struct Media {
    std::vector<CatalogImage> pictures, textures;
  };
  std::array<Media, kCategoryCount> LoadedMedia;
  std::vector<std::string> StickerList, Sticker3DList, PendantList;
  std::vector<CatalogImage> PendantBackTextures;
  CatalogMap<engine::Sprite> PendantBackDic;

  void Init() override;  // fills the reshuffle link of the game state and the tables source
  // Reads every category. At start rather than at creation: the content sets the colour lists
  // after it adds the component.
  void start() override;

  void ReadSprayPaintColor();
  void ReadMarkColor();
  void ReadPropyleneColor();
  void ReadWaterColor();
  void ReadSyringeColor();
  void ReadSticker();
  void ReadSticker3D();
  void ReadPendant();

  // The unlock list, or Id to Id+4 when it is empty.
  static std::vector<int32_t> GetUnlock(std::vector<int32_t> unlockList, int32_t Id);
  // Saves the ids of the map's really unlocked items, in map order: not the items only the
  // administrator unlock opened, and for a trial colour on loan its own state.
  void SaveUnLock(const PaintColorMap& dictionary, std::string_view unLockName) const;
  static void SetUnlock(PaintColorMap& dic);
  // Unlocks every item until the process ends; nothing of it is saved.
  void Administrator();
  // A real unlock of one item (a reward), saved under its category's key.
  void UnLockOne(int32_t id);
  void Disrupt();

  // Draws the recommended item of each recommending category for LevelIndex, then rebuilds the
  // first-play table.
  void ReadRecommend();
  // The first-play table: the first item of each recommending category.
  void ReadRecommendFirst();

  std::vector<CatalogImage> LoadImagesFromFolder(std::string_view folder) const;
  std::vector<CatalogImage> LoadImagesFromFolderUI(std::string_view folder) const;
  static std::vector<std::string> SortList(std::vector<std::string> templates);
  static int32_t GetStringInt(std::string_view name) { return catalogNumber(name); }
  static std::string_view ExtractNameFromPath(std::string_view path) {
    return catalogLastComponent(path);
  }

  // The category map of a ColorType, or nullptr.
  PaintColorMap* CategoryMap(int32_t colorType);

 private:
  struct Category;
  static const std::array<Category, kCategoryCount>& categories();
  void read(const Category& c);
  void readColors(const Category& c);
  void readTemplates(const Category& c);
  PaintColorRef addItem(const Category& c, PaintColor item, const std::vector<int32_t>& unlocks);
  void readWhenDownloaded();
  void readReadyInOrder();
  void reportSizes() const;
  // Per recommending step, from each category's map; -1 for an empty map.
  std::map<StateEnum, int32_t> recommendIds(bool draw) const;
  StateRecommendMap recommendTable(const std::map<StateEnum, int32_t>& ids) const;

  std::set<int32_t> adminOnly_;  // ids locked when the administrator unlock opened them
  std::array<bool, kCategoryCount> downloaded_{};
  int nextToRead_ = 0;
};

}  // namespace game
