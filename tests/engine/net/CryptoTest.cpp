/*
 * Checks the hash, Base64, AES-256-CBC and password key functions against fixed expected values,
 * then against round trips and bad input. The fixed values matter most, since a round trip alone
 * would also pass if both directions shared the same mistake. Failures are expected to come back
 * as results with an error text and no bytes, so the rejection tests look at the bytes as well as
 * at the flag.
 */
#include "engine/net/Crypto.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Takes two digits at a time, so "6bc1" gives 0x6b and 0xc1. A leftover odd digit is ignored, and
// a pair that does not start with a hex digit makes std::stoi throw, which fails the test.
Bytes fromHex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}
// Consecutive byte values, as in range(16, 16) for 16 to 31. The count is a uint8_t, so one call
// gives at most 255 bytes.
Bytes range(uint8_t from, uint8_t count) {
  Bytes b;
  for (uint8_t i = 0; i < count; ++i) b.push_back(from + i);
  return b;
}
}  // namespace

TEST(Crypto, DigestsMatchPublishedVectors) {
  struct Case {
    std::string input, sha1, sha256;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& c : cases) {
    // The hex and the raw form are both compared with the same vector, so neither can drift from
    // the other.
    EXPECT_EQ(sha1Hex(asBytes(c.input)), c.sha1) << c.input;
    EXPECT_EQ(sha256Hex(asBytes(c.input)), c.sha256) << c.input;
    EXPECT_EQ(sha1(asBytes(c.input)), fromHex(c.sha1));
    EXPECT_EQ(sha256(asBytes(c.input)), fromHex(c.sha256));
  }
}

TEST(Crypto, Base64RoundTripsPublishedVectors) {
  // The lengths 0 to 6 go through the possible endings: one byte left over gives "==", two give
  // "=", and none gives no padding.
  std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(asBytes(plain)), encoded);
    BytesResult back = base64Decode(encoded);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(toString(back.bytes), plain);
  }
  Bytes all = range(0, 255);
  // Adds the one value range() cannot reach, completing all 256. These bytes also bring out "+"
  // and "/" in the encoded text.
  all.push_back(255);
  EXPECT_EQ(base64Decode(base64Encode(all)).bytes, all);
}

// Decoding is strict. The cases cover lengths that are not a multiple of four, white space, a
// character outside the alphabet, too much padding, and padding followed by more text. "Zg==Zm9v"
// is two valid pieces joined and must still fail, because padding may only end the text.
TEST(Crypto, Base64RejectsMalformedText) {
  for (const char* bad :
       {"Zg=", "Zm9", "Zm9v\n", " Zm9v", "Zm*v", "Z===", "====", "Zg=a", "Zm=v", "Zg==Zm9v"}) {
    BytesResult r = base64Decode(bad);
    EXPECT_FALSE(r) << bad;
    EXPECT_TRUE(r.bytes.empty()) << bad;
  }
}

TEST(Crypto, AesMatchesNistVectorAndRoundTrips) {
  // SP 800-38A F.2.5, first block; PKCS#7 then adds one block of padding.
  Bytes key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  Bytes iv = range(0, 16);
  Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172a");
  BytesResult enc = aes256CbcEncrypt(key, iv, plain);
  ASSERT_TRUE(enc) << enc.error;
  ASSERT_EQ(enc.bytes.size(), 32u);
  // Just the first block is compared, as the published vector has no padding; the second block is
  // the encrypted padding.
  EXPECT_EQ(toHex(ByteView(enc.bytes).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
  EXPECT_EQ(aes256CbcDecrypt(key, iv, enc.bytes).bytes, plain);

  for (size_t n : {0, 1, 15, 16, 17, 100}) {
    Bytes p(n, 'x');
    BytesResult c = aes256CbcEncrypt(key, iv, p);
    // Padding is added even to whole blocks: 15 bytes become 16, 16 become 32 and 100 become 112.
    // An empty input still gives one block.
    EXPECT_EQ(c.bytes.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(aes256CbcDecrypt(key, iv, c.bytes).bytes, p) << n;
  }
}

TEST(Crypto, AesReportsBadKeysIvsAndPadding) {
  Bytes key(32, 7), iv(16, 9);
  Bytes cipher = aes256CbcEncrypt(key, iv, asBytes("some secret text")).bytes;
  Bytes altered = cipher;
  // Changing one bit of the last cipher block scrambles that whole block on decryption. The text
  // is 16 bytes long, so this block holds nothing but padding, and the padding check is what
  // notices. CBC has no checksum of its own; key, IV and text are fixed so that the outcome is the
  // same on every run.
  altered.back() ^= 0x01;
  Bytes otherKey(32, 8);
  struct Case {
    const char* what;
    BytesResult result;
  } cases[] = {
      {"short key", aes256CbcEncrypt(Bytes(16, 1), iv, asBytes("x"))},
      {"long iv", aes256CbcEncrypt(key, Bytes(17, 1), asBytes("x"))},
      {"altered last block", aes256CbcDecrypt(key, iv, altered)},
      {"wrong key", aes256CbcDecrypt(otherKey, iv, cipher)},
      {"partial block", aes256CbcDecrypt(key, iv, ByteView(cipher).first(20))},
      {"empty cipher", aes256CbcDecrypt(key, iv, {})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result) << c.what;
    EXPECT_TRUE(c.result.bytes.empty()) << c.what;
    EXPECT_FALSE(c.result.error.empty()) << c.what;
  }
}

TEST(Crypto, PasswordKeyDerivationMatchesIndependentVector) {
  // Computed with python hashlib from the rule documented in Crypto.h; the AES line with the
  // openssl command-line tool using that key.
  const std::string password = "Tr0ub4dor&3xyzzy";
  Bytes salt = range(0, 16);
  BytesResult key = derivePasswordKeySha1(password, salt, 100, 32);
  ASSERT_TRUE(key) << key.error;
  EXPECT_EQ(toHex(key.bytes), "4bde7c338886383a692381b0ce59f874b866256c092211591dd839979d5bb1a6");

  // The 32 derived bytes serve directly as the AES-256 key, so this line also ties the two
  // functions together.
  BytesResult enc = aes256CbcEncrypt(key.bytes, range(16, 16), asBytes("hello, casecraft"));
  EXPECT_EQ(base64Encode(enc.bytes), "SUlkw+ToiF+AlRc2Rwcw63WjwF6e46f4bvV6eFIjz+w=");

  // Up to one digest the rule is plain PBKDF1: the first 20 bytes do not depend on the length.
  BytesResult shortKey = derivePasswordKeySha1(password, salt, 100, 20);
  // 20 bytes is one SHA-1 digest. The 32-byte key needs more than that, so the extension rule
  // takes effect only from byte 20 on.
  EXPECT_EQ(shortKey.bytes, Bytes(key.bytes.begin(), key.bytes.begin() + 20));
}

TEST(Crypto, PasswordKeyDerivationRejectsBadArguments) {
  EXPECT_FALSE(derivePasswordKeySha1("pw", {}, 0, 32));
  EXPECT_FALSE(derivePasswordKeySha1("pw", {}, 100, 0));
  EXPECT_FALSE(derivePasswordKeySha1("pw", {}, 100, 20001));
  // The largest accepted length, next to 20001 refused above, shows that the bound is inclusive.
  EXPECT_EQ(derivePasswordKeySha1("pw", {}, 2, 20000).bytes.size(), 20000u);
}
