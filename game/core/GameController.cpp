/*
 * Keeps the player's progress in memory and derives from it each customer's order, the scene to
 * open and the lists of photos, models and materials. InitGame() fills the fields from local
 * storage, then ReadDayInfo() settles the day and has ReadLevelInfo() build the order. Other parts
 * of the game are reached through the optional hooks in gameLinks(), each tested before it is
 * called.
 */
#include "game/core/GameController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/scene/World.h"
#include "game/core/GameEnum.h"
#include "game/core/LevelStatus.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"
#include "game/core/SceneNameForIndex.h"

namespace game {

// Hooks are installed by writing into this one object; an empty hook skips its step or selects a
// fallback.
GameLinks& gameLinks() {
  static GameLinks links;
  return links;
}

namespace {

constexpr int kVipRoles[] = {1, 5, 9, 13};

// Folder tables by model kind: 0 phone case, 1 flat case, any other kind the handle.
int kindSlot(int32_t modeIndex) {
  return modeIndex == 0 || modeIndex == 1 ? modeIndex : 2;
}

bool isVip(int32_t roleId) {
  return std::ranges::find(kVipRoles, roleId) != std::end(kVipRoles);
}

// The day's size cycles through 3, 4 and 5: day 0 has 3 customers, day 2 has 5, day 3 has 3 again.
int32_t customersInDay(int32_t dayCount) {
  return dayCount % 3 + 3;
}

// The test for 3 comes first, so level 21 gives the handle (2), while levels 7 and 14 give the
// flat case (1).
int32_t modelKindFor(int32_t level) {
  if (level % 3 == 0) return 2;
  if (level % 7 == 0) return 1;
  return 0;
}

// The requested model: a uniform draw over [first key, last key) of the kind's catalog; the flat
// case always draws from [0, 1).
int32_t drawModel(int32_t kind) {
  if (kind == 1) return engine::random().range(0, 1);
  // A missing hook is treated like an empty catalog: both end in -1, no requested model.
  auto range = gameLinks().modelKeyRange ? gameLinks().modelKeyRange(kind) : std::nullopt;
  if (!range) {
    engine::logWarn("GameController: model catalog of kind {} is empty; the order asks in words",
                    kind);
    return -1;
  }
  return engine::random().range(range->first, range->second);
}

void report(std::string_view status, int level) {
  if (gameLinks().reportLevel) gameLinks().reportLevel(status, level, "");
}

}  // namespace

void GameController::InitGame() {
  if (initialised_) return;  // the loading page may finish again in a later scene-0 load
  initialised_ = true;
  IsSignDay = QXLocalStorage::getStringItem("IsSignDay", "0");
  photoIndex = QXLocalStorage::getIntItem("photoIndex", 1);
  GameModel = {};
  RewardHammer = QXLocalStorage::getIntItem("RewardHammer", 0);
  GoldCoinCount = QXLocalStorage::getIntItem("GoldCoinCount", 0);
  GameFirst = QXLocalStorage::getIntItem("GameFirst", 0);
  DayCount = QXLocalStorage::getIntItem("DayCount", 0);
  CurDayClientCount = QXLocalStorage::getIntItem("CurDayClientCount", 0);
  PreDayClientCount = QXLocalStorage::getIntItem("PreDayClientCount", 0);
  LevelIndex = QXLocalStorage::getIntItem("LevelIndex", 1);
  ReportedLevelIndex = QXLocalStorage::getIntItem("ReportedLevelIndex", 1);
  TableClothId = QXLocalStorage::getIntItem("TableClothId", 0);
  DryerId = QXLocalStorage::getIntItem("DryerId", 0);
  PenId = QXLocalStorage::getIntItem("PenId", 0);
  SignDay = QXLocalStorage::getIntItem("SignDay", 0);
  CurSliderValue = QXLocalStorage::getFloatItem("CurSliderValue", 0.0f);
  // Must follow the loads above, since it works from DayCount, PreDayClientCount and LevelIndex.
  ReadDayInfo(QXLocalStorage::getIntItem("QueueFirst", 0));
  if (gameLinks().photoInit) gameLinks().photoInit();
  SpritesPhotoInit();
}

void GameController::ReadDayInfo(int32_t curRoleId) {
  int32_t clients = customersInDay(DayCount);
  // With DayCount 1 the day ends at 4 customers; DayCount then becomes 2 and the new size is 5.
  // The counters are saved at once, so a restart does not repeat the change of day.
  if (PreDayClientCount == clients) {
    ++DayCount;
    QXLocalStorage::setIntItem("DayCount", DayCount);
    CurDayClientCount = -1;
    PreDayClientCount = 0;
    QXLocalStorage::setIntItem("PreDayClientCount", 0);
    QXLocalStorage::setIntItem("CurDayClientCount", -1);
    clients = customersInDay(DayCount);
  }
  Level_Info order = ReadLevelInfo(curRoleId);
  CurDayLevelInfos = DayInfo{DayCount, clients, order};
}

// Besides returning the order, this writes ModeIndex and ReportedLevelIndex, so it is not a pure
// query. Level 20 with an ordinary role, no test model and no finished auction: 20 divides by
// neither 3 nor 7, so the kind is 0; it divides by 5, so there is an auction and a model is drawn;
// the auction rules out cleaning; 20 is even, so the hammer is set.
Level_Info GameController::ReadLevelInfo(int32_t curRoleId) {
  world().input().multiTouchEnabled = false;
  const int32_t L = LevelIndex;
  const int32_t m = testModel ? ModeIndex : modelKindFor(L);
  const bool vip = isVip(curRoleId);
  bool auction = L % 5 == 0 && L != 0 && !vip && m == 0;
  // Has to come before the cleaning test, which depends on it: with this flag saved, level 20
  // loses its auction and becomes a cleaning order.
  if (QXLocalStorage::getIntItem(SaveListClass::IsFinishAuction, 0) == 1) auction = false;
  // From level 15 on, phone cases name a model only at multiples of 5; level 16 is kind 0 and gets
  // -1.
  const bool drawn = L < 15 || m == 1 || m == 2 || L % 5 == 0;
  const int32_t model = drawn ? drawModel(m) : -1;
  const bool clean = !vip && m == 0 && !auction && L % 4 == 0;
  const bool hammer = L % 2 == 0;
  // A VIP order is a phone case without a requested model, whatever the level gave.
  ModeIndex = vip ? 0 : m;
  ReportedLevelIndex = QXLocalStorage::getIntItem("ReportedLevelIndex", 1);
  return Level_Info(L, vip ? 0 : m, curRoleId, vip, auction, 0.25f, hammer, clean,
                    vip ? -1 : model);
}

// Gives the saved play count of a craft mode for the current model kind; 0 means not played yet.
int32_t GameController::JudgeFirstPlay(int32_t gameEnum) const {
  return QXLocalStorage::getIntItem(
      SaveKeys::FirstPlayKey(static_cast<GameEnum>(gameEnum), ModeIndex), 0);
}

void GameController::SaveFirstPlay() {
  if (!GameEnumName(CurGameEnum)) {
    // No craft mode was played yet in this process (a VIP skipped first): nothing to count.
    engine::logInfo("GameController: no craft mode {} to count a play for", CurGameEnum);
    return;
  }
  const std::string key = SaveKeys::FirstPlayKey(static_cast<GameEnum>(CurGameEnum), ModeIndex);
  const int32_t plays = QXLocalStorage::getIntItem(key, 0);
  // The count goes 0, 1, 2 and then stays, so storage is no longer written after the second play.
  if (plays <= 1) QXLocalStorage::setIntItem(key, plays + 1);
}

void GameController::GameStartLevel() {
  // A corrosive case left behind by an abandoned level must not upset the next customer.
  IsCorrosion = false;
  if (ReportedLevelIndex != 1 && gameLinks().disrupt) gameLinks().disrupt();
  report(LevelStatus::GameStart, ReportedLevelIndex);
}

// Takes the level as an argument, so the reported number does not depend on whether
// CountLevelWon() has already raised the field.
void GameController::ReportLevelWon(int32_t level) const {
  report(LevelStatus::GameWin, level);
}

// Raises and saves only the reported number; LevelIndex, from which orders are derived, is not
// touched here.
void GameController::CountLevelWon() {
  ++ReportedLevelIndex;
  QXLocalStorage::setIntItem("ReportedLevelIndex", ReportedLevelIndex);
}

// Without bundles the world loads the index directly. With them, the name and index are stored in
// members because LoadScene() may run later, from the wait hook's callback, and takes no
// arguments.
void GameController::LoadTargetScene(int32_t i) {
  const bool bundles = gameLinks().isABLoad && gameLinks().isABLoad();
  if (!bundles) {
    world().LoadScene(i);
    return;
  }
  auto name = SceneBundleName(i);
  if (!name) {
    engine::logError("GameController: no scene with index {} to load", i);
    return;
  }
  sceneName = *name;
  sceneIndex_ = i;
  if (!gameLinks().loadWait) return LoadScene();
  // The callback captures this, so the controller must still exist when the wait ends.
  gameLinks().loadWait(sceneName, [this] { LoadScene(); });
}

void GameController::LoadScene() {
  std::string lower = sceneName;
  // Bundles are looked up by lower-case name. The unsigned char parameter matters, as tolower() is
  // undefined for negative values.
  std::ranges::transform(lower, lower.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (gameLinks().loadBundleScene && gameLinks().loadBundleScene(lower)) return;
  // A scene whose bundle did not arrive opens from the built-in content rather than never.
  engine::logWarn(
      "GameController: scene {} is not in the downloaded bundles; opening the built-in one",
      sceneName);
  world().LoadScene(sceneIndex_);
}

void GameController::SpritesPhotoInit() {
  if (gameLinks().isABLoad && gameLinks().isABLoad()) return;
  // The desktop build keeps the player's photos in the data folder, as the phone does: the album
  // comes from the photo controller, not from built-in sample pictures.
  if (!gameLinks().photoTextures) return;
  auto textures = gameLinks().photoTextures();
  // Sorting by the number in the name puts 10 after 9, which a text sort would not.
  std::ranges::stable_sort(textures, {}, [](const auto& t) { return GetStringInt(t.first); });
  // Names already present keep their sprite, so a repeated call only adds new photos.
  for (const auto& [name, sprite] : textures)
    if (!SpritesDay.contains(name)) SpritesDay.emplace(name, sprite);
}

// The argument is ignored; ModeIndex alone picks the folder. Models are ordered by the first
// number in their names, and equal numbers keep the loader's order.
std::vector<engine::GameObject*> GameController::ReadModel(std::string_view) const {
  static constexpr const char* kFolders[] = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                             "prefabs/Model/Handle"};
  const char* folder = kFolders[kindSlot(ModeIndex)];
  if (!gameLinks().loadObjectsFromFolder) return {};
  auto models = gameLinks().loadObjectsFromFolder(folder);
  std::ranges::stable_sort(models, {},
                           [](engine::GameObject* o) { return GetStringInt(o->name()); });
  return models;
}

// Uses the same slots as ReadModel(), but the handle's materials have a folder of their own, and
// the library's order is kept.
std::vector<const engine::Material*> GameController::ReadMaterial() const {
  static constexpr const char* kFolders[] = {"prefabs/Model/Phone", "prefabs/Model/Flat",
                                             "prefabs/moban/M/THandle"};
  return engine::materials().list(kFolders[kindSlot(ModeIndex)]);
}

int32_t GameController::WeekOfYear(const engine::DateTime& today) {
  // Not ISO 8601: weeks start on the first Monday of the year, and the days before it are week 1.
  const int64_t newYear = engine::unixFromDateTime(today.year, 1, 1);
  const int firstWeekday = engine::dateTimeFromUnix(newYear).weekday;  // Sunday 0
  // Days from 1 January to the first Monday: a Monday gives 0, a Sunday 1, a Wednesday (3) gives 8
  // - 3 = 5.
  const int offset = 1 - firstWeekday < 0 ? 8 - firstWeekday : 1 - firstWeekday;
  const int64_t now = engine::unixFromDateTime(today.year, today.month, today.day, today.hour,
                                               today.minute, today.second);
  const double days = static_cast<double>(now - newYear) / 86400.0 - offset;
  // Truncation goes toward zero, so three days before the first Monday, -3 / 7 becomes 0 and the
  // week is 1; rounding down would give week 0. Seven days after that Monday is week 2.
  return static_cast<int32_t>(std::trunc(days / 7.0)) + 1;
}

int32_t GameController::GetIso8601WeekOfYear() const {
  return WeekOfYear(engine::clock().local());
}

// Reads the first run of digits only: "a12b3" gives 12, and a minus sign is ignored. A number too
// large for int32 is handled like a name without digits and gives 0.
int32_t GameController::GetStringInt(std::string_view inputString) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto begin = std::ranges::find_if(inputString, digit);
  auto end = std::find_if_not(begin, inputString.end(), digit);
  const std::string_view digits(begin, end);
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc()) {
    engine::logWarn("GameController: no number in the name \"{}\"; using 0", inputString);
    return 0;
  }
  return value;
}

// Reads the part between the first and second dot, which must be a number as a whole: "a.12.b"
// gives 12, while "a.12x" and a name without a dot give 0.
int32_t GameController::GetStringIntPhoto(std::string_view strName) const {
  engine::logInfo("{} ::strName", strName);
  const auto dot = strName.find('.');
  std::string_view second =
      dot == std::string_view::npos ? std::string_view{} : strName.substr(dot + 1);
  second = second.substr(0, second.find('.'));
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(second.data(), second.data() + second.size(), value);
  if (second.empty() || ec != std::errc() || ptr != second.data() + second.size()) {
    engine::logWarn("GameController: photo name \"{}\" has no number after its '.'; using 0",
                    strName);
    return 0;
  }
  return value;
}

// The dev setting falls back to false, in which case the key is not even queried.
void GameController::update() {
  // A developer shortcut: it throws away the level in progress, so players never have it.
  if (engine::settings().getBool("dev", false) && world().input().GetKeyUp("space"))
    LoadTargetScene(Auction);
}

}  // namespace game
