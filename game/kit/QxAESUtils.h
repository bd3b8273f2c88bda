#pragma once

#include <string>
#include <string_view>

#include "engine/net/Bytes.h"

namespace engine {
class Settings;
}

namespace game {

// A text result, or why there is none.
struct QxAESText {
  std::string text;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// AES-256-CBC with PKCS#7 padding for the kit's server traffic. The key is derived from the
// password and the salt (PBKDF1 over SHA-1, 100 rounds, stretched to 32 bytes); the IV is fixed,
// so equal texts give equal cipher texts, and there is no MAC: that is what the server speaks.
// Password, salt and IV are secret settings with no built-in value: "kit.aes_password" (16
// ASCII characters), "kit.aes_salt" and "kit.aes_iv" (16 bytes each, as base64). Nothing here
// logs; errors never hold a secret.
class QxAESUtils {
 public:
  static constexpr const char* kPasswordSetting = "kit.aes_password";
  static constexpr const char* kSaltSetting = "kit.aes_salt";
  static constexpr const char* kIvSetting = "kit.aes_iv";
  static constexpr int kIterations = 100;

  static void MarkSecrets(engine::Settings& settings);

  // Base64 of the cipher text of the UTF-8 text, with the configured password.
  static QxAESText AESEncrypt(std::string_view plain);
  static engine::BytesResult AESEncrypt(engine::ByteView plain);
  // The text of base64 cipher text made by AESEncrypt.
  static QxAESText AESDecrypt(std::string_view cipherBase64);
  // With the given password and the configured salt and IV.
  static engine::BytesResult AESDecrypt(engine::ByteView cipher, std::string_view password);
};

}  // namespace game
