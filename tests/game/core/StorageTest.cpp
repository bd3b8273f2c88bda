/*
 * Tests how progress is saved: single values through QXLocalStorage, and int32 lists through
 * SaveListClass, which keeps a list as JSON text under a string key. A list that cannot be read is
 * logged, copied to a side key and replaced by the default, so damaged text is not lost when the
 * next save overwrites it. The SaveKeys tests then compare key names and defaults with literals,
 * since a changed name would make existing progress read as missing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/QXLocalStorage.h"
#include "game/core/SaveKeys.h"
#include "game/core/SaveListClass.h"

namespace game {
namespace {

using List = std::vector<int32_t>;

// Each test runs on its own empty store.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // installPrefs hands back the store it replaces; it is held here so that TearDown can
    // reinstall it.
    previous_ = engine::installPrefs(std::make_unique<engine::PreferenceStore>(":memory:"));
  }
  void TearDown() override { engine::installPrefs(std::move(previous_)); }

 private:
  std::unique_ptr<engine::PreferenceStore> previous_;
};

TEST_F(StorageTest, MissingKeysReadAsTheCallersDefault) {
  EXPECT_EQ(QXLocalStorage::getIntItem("LevelIndex", 1), 1);
  EXPECT_EQ(QXLocalStorage::getFloatItem("BrushSizeSlider", 0.5f), 0.5f);
  EXPECT_EQ(QXLocalStorage::getStringItem("IsSignDay", "0"), "0");
  EXPECT_EQ(SaveListClass::GetInt("GameFirst", 7), 7);
  // Without a second argument the default comes from the key constant itself, here -1.
  EXPECT_EQ(QXLocalStorage::getIntItem(SaveKeys::sevenColorId), -1);
  EXPECT_EQ(QXLocalStorage::getFloatItem(SaveKeys::BrushSizeSlider), 0.5f);
  EXPECT_EQ(QXLocalStorage::getStringItem(SaveKeys::IsSignDay), "0");
}

TEST_F(StorageTest, WritesReachTheProcessStoreAndReadBack) {
  // The lowest int32 shows that the sign and the full range survive storage.
  QXLocalStorage::setIntItem("GoldCoinCount", std::numeric_limits<int32_t>::min());
  // 0.1 has no exact binary form, so the exact comparison below fails if storing the float changes
  // its value at all.
  QXLocalStorage::setFloatItem("CurSliderValue", 0.1f);
  QXLocalStorage::setStringItem("SignStatus", "True,False,中文");
  SaveListClass::SaveInt("DayCount", 12);

  // Reads the process-wide store directly, to prove that the wrapper writes there and not to a
  // cache of its own.
  EXPECT_EQ(engine::prefs().getInt("GoldCoinCount", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(QXLocalStorage::getIntItem("GoldCoinCount", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(QXLocalStorage::getFloatItem("CurSliderValue", 0.0f), 0.1f);
  EXPECT_EQ(QXLocalStorage::getStringItem("SignStatus", ""), "True,False,中文");
  EXPECT_EQ(SaveListClass::GetInt("DayCount", 0), 12);
  EXPECT_EQ(QXLocalStorage::getIntItem("daycount", -5), -5);  // keys are case-sensitive
}

// The text "3" is not converted to a number: the integer read gives the caller's 1.
TEST_F(StorageTest, KeyOfAnotherTypeReadsAsDefault) {
  QXLocalStorage::setStringItem("LevelIndex", "3");
  EXPECT_EQ(QXLocalStorage::getIntItem("LevelIndex", 1), 1);
}

TEST_F(StorageTest, SavedListsRoundTripInOrder) {
  struct Case {
    List saved;
    const char* text;
  };
  const Case cases[] = {
      {{5, 1, 3}, R"({"list":[5,1,3]})"},
      {{}, R"({"list":[]})"},
      {{-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
       R"({"list":[-1,-2147483648,2147483647]})"},
  };
  for (const Case& c : cases) {
    SaveListClass::SaveList(c.saved, "UnLockStickerList");
    // Checks the stored text itself, without spaces, so a change of format shows up even if saving
    // and loading still agree with each other.
    EXPECT_EQ(QXLocalStorage::getStringItem("UnLockStickerList", "?"), c.text);
    // A saved list wins over any default, even when it is empty.
    EXPECT_EQ(SaveListClass::GetList("UnLockStickerList", R"({"list":[9]})"), c.saved) << c.text;
  }
}

TEST_F(StorageTest, UnwrittenListReadsTheDefault) {
  EXPECT_EQ(SaveListClass::GetList("UnLockPenList", ""), List{});
  // A default is JSON text in the same form as a saved list and goes through parsing too.
  EXPECT_EQ(SaveListClass::GetList("GameModelock", R"({"list":[3,4,5]})"), (List{3, 4, 5}));
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::oldValueList), (List{-1, -1, -1}));
  EXPECT_EQ(SaveListClass::GetList(SaveKeys::UnLockDyerList), List{});
}

TEST_F(StorageTest, UnreadableSavedListIsLoggedKeptAsideAndReadsTheDefault) {
  struct Case {
    std::string stored;
    std::string why;
  };
  // Byte positions count from 1. In "not json" the second letter already breaks the word null,
  // hence byte 2; the cut-off list is 12 bytes long, so its error is at byte 13. The values
  // 2147483648 and -2147483649 lie one step outside int32. 1e400 is too large even for a double,
  // so it fails as a number before elements are checked, and its message names no element.
  const Case cases[] = {
      {"not json", "not valid JSON (near byte 2)"},
      {R"({"list":[1,2)", "not valid JSON (near byte 13)"},
      {"[1,2,3]", "no \"list\" array"},
      {"{}", "no \"list\" array"},
      {R"({"list":"1,2"})", "no \"list\" array"},
      {R"({"list":[1,2.5]})", "element 1 is not an int32 (a number)"},
      {R"({"list":[2147483648]})", "element 0 is not an int32 (a number)"},
      {R"({"list":[-2147483649]})", "element 0 is not an int32 (a number)"},
      {R"({"list":[true]})", "element 0 is not an int32 (a boolean)"},
      {R"({"list":["7"]})", "element 0 is not an int32 (a string)"},
      {R"({"list":[0,{"a":1}]})", "element 1 is not an int32 (an object)"},
      {R"({"list":[1e400]})", "a number is out of range"},
      // Deep nesting used to overflow the stack while the warning printed the element.
      {R"({"list":[)" + std::string(80000, '[') + std::string(80000, ']') + "]}",
       "nested deeper than 64 levels"},
  };
  // The side key is the list's own key with ".unreadable" added.
  const std::string side = SaveListClass::UnreadableKey("UnLockPhoneModelList");
  EXPECT_EQ(side, "UnLockPhoneModelList.unreadable");
  for (const Case& c : cases) {
    QXLocalStorage::setStringItem("UnLockPhoneModelList", c.stored);
    // Each damaged text is read twice with different defaults. Reading does not repair the stored
    // value, so the second read fails and logs as well.
    for (const auto& [def, expected] :
         {std::pair<const char*, List>{R"({"list":[0,1,2,3,4]})", {0, 1, 2, 3, 4}}, {"", {}}}) {
      // Created inside the loop, so exactly one line is expected per read.
      engine::LogCapture log;
      EXPECT_EQ(SaveListClass::GetList("UnLockPhoneModelList", def), expected) << c.why;
      ASSERT_EQ(log.lines().size(), 1u) << c.why;
      EXPECT_EQ(log.lines()[0], "saved list \"UnLockPhoneModelList\" is unreadable (" + c.why +
                                    "): its text is kept under \"" + side +
                                    "\", using the default");
      // Each case stores a new damaged text under the same key, so the side copy has to follow the
      // latest one, not keep the first.
      EXPECT_EQ(QXLocalStorage::getStringItem(side, ""), c.stored) << c.why;
    }
  }
  // The next save replaces the list but not what was kept aside.
  SaveListClass::SaveList({0}, "UnLockPhoneModelList");
  EXPECT_EQ(SaveListClass::GetList("UnLockPhoneModelList", ""), List{0});
  // Still holds the text of the last case, because saving a good list writes the main key alone.
  EXPECT_EQ(QXLocalStorage::getStringItem(side, ""), cases[std::size(cases) - 1].stored);
}

// The name list lacks quotes, so the default is not valid JSON. With no further fallback the
// result is an empty list, and the message blames the default and not the saved text.
TEST_F(StorageTest, UnreadableDefaultGivesAnEmptyList) {
  engine::LogCapture log;
  EXPECT_EQ(SaveListClass::GetList("UnLockPenList", "{list:[1]}"), List{});
  EXPECT_TRUE(
      log.contains("default of saved list \"UnLockPenList\" is unreadable (not valid JSON"));
}

// Pairs a key constant with its expected name and default, written out again by hand so that the
// two can disagree.
template <class Key, class Def>
struct KeyCase {
  Key key;
  std::string_view name;
  Def def;
};

// The array is taken by reference so that its length is deduced. The caller passes the same name
// set for integer, float, text and list keys, because they share one store, where two keys of one
// name would overwrite each other even if their types differ.
template <class Case, size_t N>
void expectKeys(const Case (&cases)[N], std::set<std::string_view>& names) {
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.name, c.name);
    EXPECT_EQ(c.key.def, c.def) << c.name;
    // insert() reports false in second when the name is already present, which exposes a
    // duplicate.
    EXPECT_TRUE(names.insert(c.key.name).second) << "two keys named " << c.name;
  }
}

// The saved progress's identity: every key as the game has always spelled it, with its default.
TEST(SaveKeysTest, KeysAreSpelledAsSavedWithTheirDefaults) {
  // Correcting the spelling or capitals of a name, such as photoIndex or weekNumber, would cut
  // players off from the value saved under it.
  const KeyCase<IntKey, int32_t> ints[] = {
      {SaveKeys::LevelIndex, "LevelIndex", 1},
      {SaveKeys::ReportedLevelIndex, "ReportedLevelIndex", 1},
      {SaveKeys::DayCount, "DayCount", 0},
      {SaveKeys::CurDayClientCount, "CurDayClientCount", 0},
      {SaveKeys::PreDayClientCount, "PreDayClientCount", 0},
      {SaveKeys::QueueFirst, "QueueFirst", 0},
      {SaveKeys::IsFinishAuction, "IsFinishAuction", 0},
      {SaveKeys::GameFirst, "GameFirst", 0},
      {SaveKeys::photoIndex, "photoIndex", 1},
      {SaveKeys::RewardHammer, "RewardHammer", 0},
      {SaveKeys::GoldCoinCount, "GoldCoinCount", 0},
      {SaveKeys::TableClothId, "TableClothId", 0},
      {SaveKeys::DryerId, "DryerId", 0},
      {SaveKeys::PenId, "PenId", 0},
      {SaveKeys::SignDay, "SignDay", 0},
      {SaveKeys::weekNumber, "weekNumber", 0},
      {SaveKeys::sevenColorId, "sevenColorId", -1},
      {SaveKeys::curSignSprayColor, "curSignSprayColor", -1},
      {SaveKeys::IsOnePlayer, "IsOnePlayer", 0},
      {SaveKeys::music, "music", 1},
      {SaveKeys::sound, "sound", 1},
      {SaveKeys::vibrate, "vibrate", 1},
      {SaveKeys::st_key_uid, "st_key_uid", -1},
      {SaveKeys::st_key_privacy_panel, "st_key_privacy_panel", -1},
  };
  const KeyCase<FloatKey, float> floats[] = {
      {SaveKeys::CurSliderValue, "CurSliderValue", 0.0f},
      {SaveKeys::BrushSizeSlider, "BrushSizeSlider", 0.5f},
  };
  const KeyCase<TextKey, std::string_view> texts[] = {
      {SaveKeys::IsSignDay, "IsSignDay", "0"},
      {SaveKeys::SignStatus, "SignStatus", ""},
      {SaveKeys::st_key_uuid, "st_key_uuid", ""},
  };
  // List defaults are compared as JSON text, not as parsed numbers, so a difference in spacing
  // alone would fail.
  const KeyCase<ListKey, std::string_view> lists[] = {
      {SaveKeys::UnLockSprayColorList, "UnLockSprayColorList", ""},
      {SaveKeys::UnLockMarkColorList, "UnLockMarkColorList", ""},
      {SaveKeys::UnLockPropyleneColorList, "UnLockPropyleneColorList", ""},
      {SaveKeys::UnLockWaterColorList, "UnLockWaterColorList", ""},
      {SaveKeys::UnLockSyringeColorList, "UnLockSyringeColorList", ""},
      {SaveKeys::UnLockStickerList, "UnLockStickerList", ""},
      {SaveKeys::UnLockSticker3DList, "UnLockSticker3DList", ""},
      {SaveKeys::UnLockPendantList, "UnLockPendantList", ""},
      {SaveKeys::UnLockTableClothList, "UnLockTableClothList", ""},
      {SaveKeys::UnLockDyerList, "UnLockDyerList", ""},
      {SaveKeys::UnLockPenList, "UnLockPenList", ""},
      {SaveKeys::UnLockPhoneModelList, "UnLockPhoneModelList", R"({"list":[0,1,2,3,4]})"},
      {SaveKeys::UnLockFlatModelList, "UnLockFlatModelList", R"({"list":[0]})"},
      {SaveKeys::UnLockHandleModelList, "UnLockHandleModelList", R"({"list":[0,1,2,3,4]})"},
      {SaveKeys::UnLockPopBubblesModelList, "UnLockPopBubblesModelList", R"({"list":[0,1,2,3,4]})"},
      {SaveKeys::UnLockHandleCoreList, "UnLockHandleCoreList", R"({"list":[0,1,2,3,4]})"},
      {SaveKeys::GameModelock, "GameModelock", R"({"list":[3,4,5]})"},
      {SaveKeys::oldValueList, "oldValueList", R"({"list":[-1,-1,-1]})"},
  };
  std::set<std::string_view> names;
  expectKeys(ints, names);
  expectKeys(floats, names);
  expectKeys(texts, names);
  expectKeys(lists, names);

  // SaveListClass has its own constants for these two keys, which must match the spellings in
  // SaveKeys.
  EXPECT_EQ(SaveListClass::IsFinishAuction, "IsFinishAuction");
  EXPECT_EQ(SaveListClass::IsOnePlayer, "IsOnePlayer");
}

// A composed key is a prefix followed directly by a number. For first plays the prefix is the
// mode's name and the number the model kind, so liquidColoring with kind 2 gives
// "liquidColoring2".
TEST(SaveKeysTest, ComposedKeys) {
  EXPECT_EQ(SaveKeys::IsOnePlayerKey(10), "IsOnePlayer10");
  EXPECT_EQ(SaveKeys::IsOnePlayerKey(12), "IsOnePlayer12");
  EXPECT_EQ(SaveKeys::FirstPlayKey(SprayColorDesign, 0), "SprayColorDesign0");
  EXPECT_EQ(SaveKeys::FirstPlayKey(liquidColoring, 2), "liquidColoring2");
  // Value 0 has no name among the modes, so its number stands in: "0" followed by kind 1 gives
  // "01".
  EXPECT_EQ(SaveKeys::FirstPlayKey(static_cast<GameEnum>(0), 1), "01");
}

}  // namespace
}  // namespace game
