/*
 * Exercises background music, sound effects and vibration against a small audio pack written to a
 * sandbox folder. The three controllers are singletons that take up their saved switches at start,
 * so a test normally saves the switches first and then asks for Instance(). Time passes when
 * frames() steps the world by 0.02 s, so delays and clip lengths are checked by counting steps.
 * What was played is read from the audio sources: their clip, loop flag, playing state and number
 * of one-shots.
 */
#include <gtest/gtest.h>

#include <climits>

#include "LoaderTestSupport.h"
#include "engine/platform/Log.h"
#include "game/content/SoundController.h"
#include "game/content/SoundDotDie.h"
#include "game/content/VibrationControl.h"
#include "game/core/QXLocalStorage.h"

namespace game {
namespace {

using namespace loadertest;

// A built-in pack with a few fixed clips, one font clip and one talk clip per voice.
class SoundTest : public ::testing::Test {
 protected:
  // The number beside each clip is its length in seconds, which the talk and timing tests rely on.
  // Sounds left out of the pack, such as DrippingColor, let the tests ask for a clip that is not
  // there.
  void SetUp() override {
    writeAudioPack(sandbox.dir() / "pack", {{"Audio/FixeAudio/00_AuctionHammer", 0.25},
                                            {"Audio/FixeAudio/01_BGM", 2.0},
                                            {"Audio/FixeAudio/02_Propylene", 0.5},
                                            {"Audio/FontAudio/Font1", 0.3},
                                            {"Audio/TalkAudio/M/M_DIY1", 0.75},
                                            {"Audio/TalkAudio/F/F_DIY1", 1.5}});
    ASSERT_TRUE(engine::resources().open((sandbox.dir() / "pack").string()));
  }
  // 1 stands for on and 0 for off. Call it before the first Instance() of a world, since the
  // switches are applied when a controller starts.
  void save(int music, int sound, int vibrate) {
    QXLocalStorage::setIntItem("music", music);
    QXLocalStorage::setIntItem("sound", sound);
    QXLocalStorage::setIntItem("vibrate", vibrate);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(0.02f);
  }

  // Members are destroyed in reverse order, so the world goes before the sandbox that holds the
  // pack.
  Sandbox sandbox;
  engine::World world;
};

TEST_F(SoundTest, SavedSwitchesApplyAtStart) {
  struct Case {
    int music, sound, vibrate;
  };
  for (const Case c : {Case{1, 1, 1}, Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 1}}) {
    engine::World scene;  // fresh singletons
    save(c.music, c.sound, c.vibrate);
    auto* music = SoundController::Instance();
    auto* effects = SoundDotDie::Instance();
    auto* vibration = VibrationControl::Instance();
    const std::string label = fmt::format("{}{}{}", c.music, c.sound, c.vibrate);
    ASSERT_NE(music->clip(SoundEnum::BGM), nullptr) << label;
    // isPlayMusic and isPlaySound are true when the saved switch is 0, so true stands for
    // silenced. isStopVibrate runs the same way.
    EXPECT_EQ(music->isPlayMusic, c.music == 0) << label;
    EXPECT_EQ(music->audioMusicSource->isPlaying(), c.music == 1) << label;
    EXPECT_EQ(effects->isPlaySound, c.sound == 0) << label;
    EXPECT_EQ(vibration->isStopVibrate, c.vibrate == 0) << label;
  }
}

TEST_F(SoundTest, MusicOffStaysSilentUntilSwitchedOn) {
  save(0, 1, 1);
  auto* music = SoundController::Instance();
  EXPECT_FALSE(music->audioMusicSource->isPlaying());
  // With the switch off, asking for a clip must not start the source, even though this clip is in
  // the pack.
  music->PlaySound(SoundEnum::Propylene, 0.5f);
  EXPECT_FALSE(music->audioMusicSource->isPlaying());
  music->IsPlay(false);  // the ad hook only acts when the saved switch is on
  EXPECT_FALSE(music->audioMusicSource->isPlaying());

  music->PlayMusic();
  EXPECT_TRUE(music->audioMusicSource->isPlaying());
  EXPECT_TRUE(music->audioMusicSource->loop());
  EXPECT_EQ(music->audioMusicSource->clip()->name(), "01_BGM");
  music->PlaySound(SoundEnum::DrippingColor, 1.0f);  // no clip stored: keeps playing BGM
  EXPECT_EQ(music->audioMusicSource->clip()->name(), "01_BGM");
}

TEST_F(SoundTest, AdHookSilencesAndRestoresMusicWhenSwitchedOn) {
  save(1, 1, 1);
  auto* music = SoundController::Instance();
  // True means silence here: the call stops the music and raises isPlayMusic. IsPlay(false) can
  // start it again because the saved switch is 1.
  music->IsPlay(true);
  EXPECT_FALSE(music->audioMusicSource->isPlaying());
  EXPECT_TRUE(music->isPlayMusic);
  music->IsPlay(false);
  EXPECT_TRUE(music->audioMusicSource->isPlaying());
}

TEST_F(SoundTest, SoundOffSilencesEveryEffect) {
  save(1, 0, 1);
  auto* effects = SoundDotDie::Instance();
  // The calls end in different outputs: soundSource, customer player 1, soundSource2 and a
  // temporary object. Each output is therefore checked separately below. The talk call reports the
  // clip's length, so 0.0 means nothing was played.
  effects->PlaySoundOneShot(SoundEnum::AuctionHammer, 1.0f);
  effects->PlaySound(SoundEnum::Propylene, 1.0f);
  effects->RolePlaySound(SoundEnum::Propylene, 1, false, 1.0f);
  effects->FontPlaySoundOneShot(0, 1.0f);
  effects->CreateAudioSource(SoundEnum::AuctionHammer, 1.0f);
  EXPECT_EQ(effects->TalkPlaySoundOneShot("M_DIY1", "M", 1.0f), 0.0);
  EXPECT_EQ(effects->soundSource->oneShotCount(), 0u);
  EXPECT_FALSE(effects->soundSource->isPlaying());
  EXPECT_FALSE(effects->soundSourceList[1]->isPlaying());
  EXPECT_EQ(effects->soundSource2->oneShotCount(), 0u);
  EXPECT_EQ(world.Find("TemporaryAudioSource"), nullptr);

  effects->ResumeSound();
  effects->PlaySoundOneShot(SoundEnum::AuctionHammer, 1.0f);
  EXPECT_EQ(effects->soundSource->oneShotCount(), 1u);
  effects->PlaySound(SoundEnum::Propylene, 1.0f);
  // Stops the clip now playing and also raises isPlaySound, the same state a saved 0 gives at
  // start.
  effects->StopSound();
  EXPECT_TRUE(effects->isPlaySound);
  EXPECT_FALSE(effects->soundSource->isPlaying());
}

TEST_F(SoundTest, CustomerIdsMapToThreePlayersWithoutNegativeIndex) {
  // The player is the id modulo 3, brought into 0 to 2. For -1 the C++ remainder is -1, and adding
  // 3 gives 2; INT_MIN leaves -2, which gives 1. Indexing with the bare remainder would run before
  // the start of the player list.
  const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {4, 1},       {5, 2},
                                       {-1, 2}, {-3, 0}, {INT_MIN, 1}, {INT_MAX, 1}};
  for (auto [id, player] : cases) EXPECT_EQ(SoundDotDie::customerPlayerIndex(id), player) << id;

  save(1, 1, 1);
  auto* effects = SoundDotDie::Instance();
  effects->RolePlaySound(SoundEnum::AuctionHammer, 1, true, 1.0f);
  effects->RolePlaySound(SoundEnum::Propylene, 4, false, 0.5f);  // replaces customer 1's sound
  EXPECT_EQ(effects->soundSourceList[1]->clip()->name(), "02_Propylene");
  EXPECT_FALSE(effects->soundSourceList[1]->loop());
  // Customer -1 uses player 2, so RolePause must map the id the same way to stop the right player.
  effects->RolePlaySound(SoundEnum::AuctionHammer, -1, false, 1.0f);
  EXPECT_TRUE(effects->soundSourceList[2]->isPlaying());
  effects->RolePause(-1);
  EXPECT_FALSE(effects->soundSourceList[2]->isPlaying());
  effects->AllRolePause();
  EXPECT_FALSE(effects->soundSourceList[1]->isPlaying());
}

TEST_F(SoundTest, TalkClipsComeFromTheTableOfTheVoice) {
  save(1, 1, 1);
  auto* effects = SoundDotDie::Instance();
  EXPECT_DOUBLE_EQ(effects->TalkPlaySoundOneShot("M_DIY1", "M", 1.0f), 0.75);
  EXPECT_DOUBLE_EQ(effects->TalkPlaySoundOneShot("F_DIY1", "F", 1.0f), 1.5);
  EXPECT_DOUBLE_EQ(effects->TalkPlaySoundOneShot("F_DIY1", "X", 1.0f), 1.5);  // not "M": female
  // M_DIY1 is in the male table alone, so voice F finds no clip, returns 0.0 and adds no one-shot.
  // That is why the count below is 3 after four calls.
  EXPECT_EQ(effects->TalkPlaySoundOneShot("M_DIY1", "F", 1.0f), 0.0);
  EXPECT_EQ(effects->soundSourceTalk->oneShotCount(), 3u);
  effects->AllTalkPause();
  EXPECT_EQ(effects->soundSourceTalk->oneShotCount(), 0u);
  effects->FontPlaySoundOneShot(0, 1.0f);
  // Index 0 plays Font1, but index 7 has no clip and is ignored, so the count stays at 1.
  effects->FontPlaySoundOneShot(7, 1.0f);
  EXPECT_EQ(effects->soundSource2->oneShotCount(), 1u);
}

TEST_F(SoundTest, TimedEffectsFollowTheGameClock) {
  save(1, 1, 1);
  auto* effects = SoundDotDie::Instance();
  effects->CreateAudioSource(SoundEnum::AuctionHammer, 1.0f);  // 0.25 s
  // Two steps make 0.04 s, well within the 0.25 s clip. Fifteen more bring it to 0.34 s, by which
  // time the temporary object must have removed itself.
  frames(2);
  EXPECT_NE(world.Find("TemporaryAudioSource"), nullptr);
  frames(15);
  EXPECT_EQ(world.Find("TemporaryAudioSource"), nullptr);

  effects->DelayPlaySound(SoundEnum::Propylene, 2, 0.1f, true);
  EXPECT_FALSE(effects->soundSourceList[2]->isPlaying());
  // Eight steps are 0.16 s, past the 0.1 s delay.
  frames(8);
  EXPECT_TRUE(effects->soundSourceList[2]->isPlaying());

  effects->PlaySound(SoundEnum::Propylene, 1.0f);
  // The clip lasts 0.5 s, so silence after 0.16 s comes from the timed pause and not from the
  // clip's end.
  effects->PauseTime(0.1f);
  frames(8);
  EXPECT_FALSE(effects->soundSource->isPlaying());

  // Ending a tool loop lets the current pass finish.
  effects->PlaySound(SoundEnum::Propylene, 1.0f);
  effects->StopSoundLoop();
  EXPECT_TRUE(effects->soundSource->isPlaying());
  EXPECT_FALSE(effects->soundSource->loop());
  // 30 steps are 0.6 s, longer than the 0.5 s pass that was left to finish.
  frames(30);
  EXPECT_FALSE(effects->soundSource->isPlaying());
}

TEST_F(SoundTest, UiTouchAsksTheInterfaceAboutThePointer) {
  auto* music = SoundController::Instance();
  EXPECT_FALSE(music->UITouch());  // no interface layer installed
  SoundController::pointerOverUi() = [](glm::vec2 p) { return p.x < 100.0f; };
  // Each script line starts with the frame it applies to. In frame 3 the finger at x 10 counts,
  // although the pointer was last moved to x 300.
  world.input().loadScript("1 move 50 20\n2 move 300 20\n3 finger 0 down 10 10\n");
  const bool expected[] = {true, false, true};
  for (bool over : expected) {
    frames(1);
    EXPECT_EQ(music->UITouch(), over) << world.time().frameCount;
  }
  // The hook is reached through the class and not the world, so it would stay set for later tests.
  SoundController::pointerOverUi() = {};
}

TEST_F(SoundTest, SoundDotDieKeepsOneInstance) {
  auto* first = SoundDotDie::Instance();
  engine::GameObject* duplicate = world.CreateGameObject("Another");
  // The later component must give way, and its whole object goes with it by the next frame.
  duplicate->AddComponent<SoundDotDie>();
  frames(1);
  EXPECT_EQ(SoundDotDie::Instance(), first);
  EXPECT_EQ(world.FindObjectsOfType<SoundDotDie>().size(), 1u);
  EXPECT_EQ(world.Find("Another"), nullptr);
}

TEST_F(SoundTest, VibrationGoesThroughThePlatformToolAndIsSaved) {
  std::vector<int32_t> vibrated;
  // The tool is shared by the process, and the replacement refers to a local vector, so the
  // earlier one must be put back before the test ends.
  const VibrationTool previous = vibrationTool();
  vibrationTool() = [&](int32_t ms) { vibrated.push_back(ms); };
  {
    engine::World run;
    auto* vibration = VibrationControl::Instance();
    vibration->Vibrate(500);
    // Saves 0 and drops the 1000 ms call that follows, so this run adds just 500.
    vibration->StopVibrate();
    vibration->Vibrate(1000);
    EXPECT_EQ(QXLocalStorage::getIntItem("vibrate", -1), 0);
  }
  {
    engine::World laterRun;  // reads the saved switch
    auto* vibration = VibrationControl::Instance();
    EXPECT_TRUE(vibration->isStopVibrate);
    vibration->OpenVibrate();
    vibration->Vibrate(1000);
    EXPECT_EQ(QXLocalStorage::getIntItem("vibrate", -1), 1);
  }
  EXPECT_EQ(vibrated, (std::vector<int32_t>{500, 1000}));

  vibrationTool() = previous;
  engine::LogCapture log;
  // A new controller that reads the 1 saved by OpenVibrate in the later run.
  auto* vibration = VibrationControl::Instance();
  EXPECT_FALSE(vibration->isStopVibrate);
  vibration->Vibrate(500);
  EXPECT_TRUE(log.contains("vibrate 500 ms"));
}

}  // namespace
}  // namespace game
