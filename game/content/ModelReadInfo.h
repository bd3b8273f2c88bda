#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Singleton.h"
#include "game/content/CatalogMap.h"
#include "game/content/CatalogSource.h"
#include "game/content/GameModel.h"

namespace game {

using GameModelRef = std::shared_ptr<GameModel>;
using GameModelMap = CatalogMap<GameModelRef>;

// The catalog of blank models (phone cases, flat cases, handles, bubble cases; keyed by their
// position in the sorted picture folder) and of the handle cores, five groups, one per handle.
class ModelReadInfo : public engine::MonoSingletonDontDestroy<ModelReadInfo> {
 public:
  static constexpr int kKindCount = 4;  // blank model kinds; handle cores are kind 4
  static constexpr int32_t kHandleCoreType = 4;
  static constexpr int kHandleCoreGroups = 5;
  static constexpr int kFirstRunUnlocks = 5;

  std::string UnLockPhoneModel = "UnLockPhoneModelList";
  std::string UnLockFlatModel = "UnLockFlatModelList";
  std::string UnLockHandleModel = "UnLockHandleModelList";
  std::string UnLockPopBubblesModel = "UnLockPopBubblesModelList";
  std::string UnLockHandleCore = "UnLockHandleCoreList";

  GameModelMap PhoneModelDictionary, FlatModelDictionary, HandleModelDictionary,
      PopBubblesDictionary;
  GameModelMap UnLockPhoneModelDictionary, UnLockFlatModelDictionary, UnLockHandleModelDictionary,
      UnLockPopBubblesModelDictionary;
  CatalogMap<std::vector<GameModelRef>> HandleCoreSpriteDictionary;  // group -> cores
  std::vector<CatalogImage> HandleBackImages;
  std::vector<engine::Sprite> HandleBackSprites;              // by handle model
  CatalogMap<std::vector<CatalogImage>> MaterialsDictionary;  // group -> core paint textures

  void Init() override;
  void start() override;

  void ReadPhone();
  void ReadFlat();
  void ReadHandle();
  void ReadPopBubbles();
  void ReadHandleCore();
  // Bundle mode: download the kind's groups, then read it.
  void InitPhone();
  void InitFlat();
  void InitHandle();  // handles, then handle cores
  void InitPopBubbles();

  static std::vector<int32_t> GetUnlock(std::vector<int32_t> unlockList, int32_t Id);
  // Saves the keys of the map's unlocked models, in map order; what only the administrator unlock
  // opened is not saved.
  void SaveUnLock(const GameModelMap& dictionary, std::string_view unLockName) const;
  static void SetUnlock(GameModelMap& dic);
  void SetUnlockHandleCore();
  // Unlocks every model and core until the process ends; nothing of it is saved.
  void Administrator();
  // A real unlock of one blank model (a reward), saved under its kind's key.
  void UnLockModel(int32_t kind, int32_t key);
  // Unlocks core `id` in every group and adds it to the saved core list unless it is there.
  void UnLockHandleCoreOne(int32_t id);

  std::vector<CatalogImage> LoadImagesFromFolderUI(std::string_view path) const;
  std::vector<CatalogImage> LoadImagesFromFolder2(std::string_view path) const;
  static int32_t GetStringInt(std::string_view text) { return catalogNumber(text); }
  static int32_t ConvertStringToInt(std::string_view text) { return catalogJoinedNumber(text); }

  // The map of a blank model kind 0..3, or nullptr.
  GameModelMap* KindMap(int32_t kind);

 private:
  struct Kind;
  static const std::array<Kind, kKindCount>& kinds();
  void read(const Kind& k);
  void download(const Kind& k);
  void reportSizes() const;

  std::array<std::set<int32_t>, kKindCount> adminOnly_;  // keys the administrator unlock opened
  std::bitset<kKindCount> kindsRead_;                    // bundle mode: kinds read so far
};

}  // namespace game
