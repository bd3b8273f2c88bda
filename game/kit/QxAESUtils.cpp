/*
 * Encrypts and decrypts the kit's texts with a key derived from configured settings. The text
 * overloads add base64 around the byte overloads, and both directions meet in transform(), which
 * reads salt and IV, derives the key and runs the cipher. Nothing is cached: settings are read and
 * the key is derived anew on each call, so a changed setting takes effect at the next one.
 * Failures come back as results with an error text.
 */
#include "game/kit/QxAESUtils.h"

#include <openssl/crypto.h>

#include <fmt/format.h>

#include "engine/net/Crypto.h"
#include "engine/platform/Settings.h"

namespace game {
namespace {

// AES-256 takes a 32-byte key, and the IV has to match the 16-byte AES block.
constexpr size_t kKeyBytes = 32, kSaltBytes = 16, kIvBytes = 16;

// Key bytes are wiped when they go.
struct KeyBytes {
  engine::Bytes bytes;
  // OPENSSL_cleanse is used because a plain memset just before the memory is released may be
  // optimised away.
  ~KeyBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Reads a base64 setting and insists on its exact decoded size. The error names the setting and
// the size wanted, not the value found.
engine::BytesResult configuredBytes(const char* setting, size_t size) {
  const auto text = engine::settings().find(setting);
  if (!text || text->empty())
    return engine::BytesResult::failure(fmt::format("{} 未设置", setting));
  engine::BytesResult bytes = engine::base64Decode(*text);
  if (!bytes || bytes.bytes.size() != size)
    return engine::BytesResult::failure(
        fmt::format("{} 不是 {} 字节的 base64 文本", setting, size));
  return bytes;
}

// Checks password, salt and IV in that order, before the costly derivation, and returns the first
// failure. Encryption and decryption share these steps, so both sides get the same key and IV from
// the same settings.
engine::BytesResult transform(engine::ByteView in, std::string_view password, bool encrypt) {
  if (password.empty()) return engine::BytesResult::failure("密钥不得为空");
  const engine::BytesResult salt = configuredBytes(QxAESUtils::kSaltSetting, kSaltBytes);
  if (!salt) return salt;
  const engine::BytesResult iv = configuredBytes(QxAESUtils::kIvSetting, kIvBytes);
  if (!iv) return iv;
  engine::BytesResult derived =
      engine::derivePasswordKeySha1(password, salt.bytes, QxAESUtils::kIterations, kKeyBytes);
  if (!derived) return derived;
  // Moved into KeyBytes so that the derived key is wiped on either way out of the function.
  const KeyBytes key{std::move(derived.bytes)};
  engine::BytesResult out = encrypt ? engine::aes256CbcEncrypt(key.bytes, iv.bytes, in)
                                    : engine::aes256CbcDecrypt(key.bytes, iv.bytes, in);
  if (!out) out.error = (encrypt ? "加密失败: " : "解密失败（密钥错误或密文损坏）: ") + out.error;
  return out;
}

std::string configuredPassword() {
  return engine::settings().getString(QxAESUtils::kPasswordSetting);
}

}  // namespace

void QxAESUtils::MarkSecrets(engine::Settings& settings) {
  for (const char* key : {kPasswordSetting, kSaltSetting, kIvSetting}) settings.markSecret(key);
}

engine::BytesResult QxAESUtils::AESEncrypt(engine::ByteView plain) {
  if (plain.empty()) return engine::BytesResult::failure("明文不得为空");
  return transform(plain, configuredPassword(), true);
}

QxAESText QxAESUtils::AESEncrypt(std::string_view plain) {
  const engine::BytesResult cipher = AESEncrypt(engine::asBytes(plain));
  // QxAESText::ok() looks only at the error, so the reason has to be carried over here.
  if (!cipher) return {{}, cipher.error};
  return {engine::base64Encode(cipher.bytes), {}};
}

engine::BytesResult QxAESUtils::AESDecrypt(engine::ByteView cipher, std::string_view password) {
  if (cipher.empty()) return engine::BytesResult::failure("密文不得为空");
  return transform(cipher, password, false);
}

// Bad base64 is reported apart from a failed decryption, which tells a damaged transport text from
// a wrong key or cipher text.
QxAESText QxAESUtils::AESDecrypt(std::string_view cipherBase64) {
  if (cipherBase64.empty()) return {{}, "密文不得为空"};
  const engine::BytesResult cipher = engine::base64Decode(cipherBase64);
  if (!cipher) return {{}, "密文不是 base64: " + cipher.error};
  const engine::BytesResult plain = AESDecrypt(cipher.bytes, configuredPassword());
  if (!plain) return {{}, plain.error};
  return {engine::toString(plain.bytes), {}};
}

}  // namespace game
