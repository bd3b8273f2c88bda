/*
 * Pins the kit's encryption to known cipher texts, then checks its error messages and that its
 * secrets stay out of the log. The password, salt and IV travel as settings: secrets() builds the
 * pairs, setSettings() loads them, and the next QxAESUtils call works with the new values. Tests
 * rely on this to encrypt under one set and decrypt under another.
 */
#include "game/kit/QxAESUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Crypto.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "tests/game/kit/KitFixture.h"
#include "tests/support/AnalyticsServer.h"

namespace game {
namespace {

// Test values only: the product has no built-in password, salt or IV. The expected cipher texts
// and key were computed apart from this code (a hash library and a command-line cipher tool).
constexpr const char* kPassword = "0123456789abcdef";
constexpr const char* kSalt = "AAECAwQFBgcICQoLDA0ODw==";  // bytes 00..0f
constexpr const char* kIv = "EBESExQVFhcYGRobHB0eHw==";    // bytes 10..1f
// 64 hex digits are 32 bytes, the key length asked of the derivation below.
constexpr const char* kKeyHex = "775e7df3d4ca2049ddbaa0f0bf88abf513fa1d34fe27c308074707b7d9ae84a4";

// The defaults form a working set, so a case can spoil one value and leave the others valid.
engine::Settings::Pairs secrets(std::string password = kPassword, std::string salt = kSalt,
                                std::string iv = kIv) {
  return {{QxAESUtils::kPasswordSetting, password},
          {QxAESUtils::kSaltSetting, salt},
          {QxAESUtils::kIvSetting, iv}};
}

class AesTest : public KitTest {
 protected:
  // The base SetUp loads flags without secrets, so these must be loaded after it.
  void SetUp() override {
    KitTest::SetUp();
    setSettings(secrets());
  }
};

TEST_F(AesTest, EncryptsToTheKnownValuesAndBack) {
  struct Case {
    std::string plain, cipher;
  } known[] = {{"hello", "qfuOEQjkGTgy9yvNhIh5lw=="}, {"你好", "KiWRG44QHmKBNqLAZYfgDg=="}};
  for (const Case& c : known) {
    const QxAESText cipher = QxAESUtils::AESEncrypt(c.plain);
    ASSERT_TRUE(cipher.ok()) << cipher.error;
    EXPECT_EQ(cipher.text, c.cipher);
    EXPECT_EQ(QxAESUtils::AESEncrypt(c.plain).text, c.cipher) << "the IV is fixed";
    EXPECT_EQ(QxAESUtils::AESDecrypt(c.cipher).text, c.plain);
  }
  // Lengths on both sides of the 16-byte block: 1, exactly 16 and 33 bytes, then JSON with
  // multi-byte characters.
  const std::string texts[] = {"a", "sixteen bytes!!!", std::string(33, 'x'),
                               R"({"uid":5,"名":"值"})"};
  for (const std::string& t : texts) {
    const QxAESText cipher = QxAESUtils::AESEncrypt(t);
    // Sizes are in bytes: 1 becomes 16, 16 becomes 32 and 33 becomes 48.
    EXPECT_EQ(engine::base64Decode(cipher.text).bytes.size(), (t.size() / 16 + 1) * 16)
        << "a whole block of padding after a full one: " << t;
    EXPECT_EQ(QxAESUtils::AESDecrypt(cipher.text).text, t);
  }
  // The byte overload of AESDecrypt takes the password as an argument, unlike the text one.
  const engine::BytesResult bytes = QxAESUtils::AESEncrypt(engine::asBytes("hello"));
  ASSERT_TRUE(bytes) << bytes.error;
  const engine::BytesResult back = QxAESUtils::AESDecrypt(bytes.bytes, kPassword);
  EXPECT_EQ(engine::toString(back.bytes), "hello");
  // Checking the derived key by itself tells a wrong derivation from a wrong cipher step.
  EXPECT_EQ(
      engine::toHex(engine::derivePasswordKeySha1(kPassword, engine::base64Decode(kSalt).bytes,
                                                  QxAESUtils::kIterations, 32)
                        .bytes),
      kKeyHex);
}

TEST_F(AesTest, FailuresSayWhatIsWrong) {
  // Made under the fixture's secrets before the loop changes them, which is what lets the
  // wrong-password case fail on decryption.
  const std::string cipher = QxAESUtils::AESEncrypt("hello").text;
  struct Case {
    const char* what;
    engine::Settings::Pairs settings;
    std::function<std::string()> run;
    // Matched as a part of the message. "AAEC" decodes to only 3 bytes, so a short IV and an
    // undecodable one give the same error. "AAAA" is valid base64 but no whole block, so it fails
    // in decryption, while "%%%%" fails before that.
    std::string error;
  } cases[] = {
      {"empty plain text", secrets(), [] { return QxAESUtils::AESEncrypt("").error; },
       "明文不得为空"},
      {"empty plain bytes", secrets(),
       [] { return QxAESUtils::AESEncrypt(engine::ByteView{}).error; }, "明文不得为空"},
      {"empty cipher text", secrets(), [] { return QxAESUtils::AESDecrypt("").error; },
       "密文不得为空"},
      {"empty cipher bytes", secrets(),
       [] { return QxAESUtils::AESDecrypt(engine::ByteView{}, kPassword).error; }, "密文不得为空"},
      {"no password set", {}, [] { return QxAESUtils::AESEncrypt("hello").error; }, "密钥不得为空"},
      {"an empty password given", secrets(),
       [&] { return QxAESUtils::AESDecrypt(engine::base64Decode(cipher).bytes, "").error; },
       "密钥不得为空"},
      {"no salt set", secrets(kPassword, ""), [] { return QxAESUtils::AESEncrypt("hi").error; },
       "kit.aes_salt 未设置"},
      {"a short IV", secrets(kPassword, kSalt, "AAEC"),
       [] { return QxAESUtils::AESEncrypt("hi").error; }, "kit.aes_iv 不是 16 字节"},
      {"an IV that is no base64", secrets(kPassword, kSalt, "not base64 at all!!!!!!!"),
       [] { return QxAESUtils::AESEncrypt("hi").error; }, "kit.aes_iv 不是 16 字节"},
      {"the wrong password", secrets("fedcba9876543210"),
       [&] { return QxAESUtils::AESDecrypt(cipher).error; }, "解密失败（密钥错误或密文损坏）"},
      {"altered cipher text", secrets(), [] { return QxAESUtils::AESDecrypt("AAAA").error; },
       "解密失败"},
      {"cipher text that is no base64", secrets(),
       [] { return QxAESUtils::AESDecrypt("%%%%").error; }, "密文不是 base64"},
  };
  for (const Case& c : cases) {
    // Loading replaces the earlier flags instead of adding to them; the case with no password
    // depends on that. The run is repeated for the failure text, so each one must be repeatable.
    setSettings(c.settings);
    EXPECT_NE(c.run().find(c.error), std::string::npos) << c.what << ": " << c.run();
  }
}

// Everything the kit logs in a run that uses the secrets, and reads them wrongly, holds none.
TEST_F(AesTest, NoSecretReachesTheLog) {
  testsupport::AnalyticsServer server;
  auto flags = secrets();
  flags.emplace_back("kit.analytics_url", server.url());
  setSettings(flags);
  // Lowered so that debug lines are searched for secrets as well.
  engine::setLogThreshold(engine::LogLevel::Debug);
  engine::LogCapture log;
  startKit();
  ASSERT_TRUE(pump([] { return QxUtils::commonIsInit; }));
  QxGameAnalytics::GameStart(1);
  // Waits for the level report to arrive, so the log also covers the network path.
  ASSERT_TRUE(pump([&] { return !server.requests("/ae/glevel").empty(); }));
  const std::string cipher = QxAESUtils::AESEncrypt("hello").text;
  QxAESUtils::AESDecrypt(cipher);
  engine::settings().getInt(QxAESUtils::kPasswordSetting);  // not a number: logged, masked
  engine::settings().getInt(QxAESUtils::kSaltSetting);
  engine::logInfo("{}", engine::settings().describe());
  // A failed decryption is another chance to log a secret, so this second password is in the
  // search list too.
  setSettings(secrets("fedcba9876543210"));
  QxAESUtils::AESDecrypt(cipher);
  engine::setLogThreshold(engine::LogLevel::Info);

  // Without this, the search below could pass simply because no secret setting had been logged at
  // all.
  ASSERT_TRUE(log.contains("********")) << "the secret settings were read and masked";
  // The derived key is searched for as well, although it is never a setting itself.
  for (const std::string& secret : {std::string(kPassword), std::string(kSalt), std::string(kIv),
                                    std::string(kKeyHex), std::string("fedcba9876543210")})
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace game
