#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Sprite.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "game/core/GameLinks.h"
#include "game/core/Level_Info.h"

namespace game {

// The workshop's state for the whole process: saved counters, the current order, the per-level
// scratch state the craft scenes share, and scene changes.
class GameController : public engine::MonoSingletonDontDestroy<GameController> {
 public:
  int32_t ModeIndex = 0;
  int32_t LastModeIndex = -1;
  DayInfo CurDayLevelInfos;
  int32_t DayCount = 0;
  int32_t photoIndex = 1;
  int32_t CurDayClientCount = 0;
  int32_t PreDayClientCount = 0;
  int32_t LevelIndex = 1;
  int32_t ReportedLevelIndex = 1;
  int32_t CurState = 0;
  bool IsShowRecommend = false;
  int32_t RewardHammer = 0;
  int32_t GoldCoinCount = 0;
  int32_t VIPGoldCoinCount = 0;
  engine::Ref<engine::GameObject> GameModel;
  int32_t CleanPhoneIndex = 0;
  int32_t Clean1ModelIndex = 0;
  // Album entries of photos have a texture only while a page shows them (PhotoController::Load).
  std::map<std::string, engine::Sprite> SpritesDay;
  int32_t TableClothId = 0;
  int32_t DryerId = 0;
  int32_t PenId = 0;
  int32_t SignDay = 0;
  std::string IsSignDay = "0";
  float CurSliderValue = 0.0f;
  bool IsShowCase = false;
  int32_t CurGameEnum = 0;
  int32_t GameFirst = 0;
  bool IsGameFirst = false;
  bool IsGameLobby = false;
  int32_t GameSelectCount = 0;
  bool IsSelect = false;
  bool IsCorrosion = false;
  bool testModel = false;
  std::string Sex;
  bool SlidingControl = true;
  std::string sceneName;

  void InitGame();
  // Whether InitGame has read the saved progress in this process.
  bool IsInitialised() const { return initialised_; }
  void ReadDayInfo(int32_t curRoleId);
  Level_Info ReadLevelInfo(int32_t curRoleId);
  int32_t JudgeFirstPlay(int32_t gameEnum) const;
  void SaveFirstPlay();
  void GameStartLevel();
  // The two halves of a won level's end: its report (the level-end ad comes with it) and its
  // count in the saved level number, saved together with the level's payment.
  void ReportLevelWon(int32_t level) const;
  void CountLevelWon();
  void LoadTargetScene(int32_t i);
  void LoadScene();
  void SpritesPhotoInit();
  // Blank model templates of the current model kind, by ascending number in their names.
  std::vector<engine::GameObject*> ReadModel(std::string_view gameName) const;
  // Materials of the current model kind, always from the built-in content.
  std::vector<const engine::Material*> ReadMaterial() const;
  int32_t GetIso8601WeekOfYear() const;
  static int32_t WeekOfYear(const engine::DateTime& today);
  int32_t GetStringIntPhoto(std::string_view strName) const;
  static int32_t GetStringInt(std::string_view inputString);

  void update() override;

 private:
  bool initialised_ = false;
  int32_t sceneIndex_ = 0;  // of sceneName, for the built-in scene when its bundle is missing
};

}  // namespace game
