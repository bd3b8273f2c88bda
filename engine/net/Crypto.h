#pragma once

#include <string>
#include <string_view>

#include "engine/net/Bytes.h"

namespace engine {

Bytes sha1(ByteView data);
Bytes sha256(ByteView data);
std::string sha1Hex(ByteView data);
std::string sha256Hex(ByteView data);
std::string toHex(ByteView data);  // lower case

// Standard alphabet with '=' padding. Decoding is strict: whitespace, foreign characters, a length
// that is not a multiple of 4 or misplaced padding give an error rather than partial bytes.
std::string base64Encode(ByteView data);
BytesResult base64Decode(std::string_view text);

// AES-256-CBC with PKCS#7 padding. The key must be 32 bytes and the IV 16; anything else, and
// cipher text whose padding does not check out (wrong key, truncated or altered data), is an error.
BytesResult aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain);
BytesResult aes256CbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

// PBKDF1 over SHA-1, extended past one digest the way the classic "password derive bytes"
// generators do, so keys match those made by such tools:
//   base    = SHA1 applied (iterations - 1) times to password || salt   (at least once)
//   block 0 = SHA1(base)                 -- for length <= 20 this is plain PBKDF1
//   block k = SHA1(decimal(k) || base)   -- k = 1, 2, ... written as ASCII digits, no padding
//   key     = block 0 || block 1 || ... cut to length
// The password's UTF-8 bytes are used as given. iterations must be >= 1 and length 1..20*1000
// (the classic prefix counter stops at 999); otherwise the result is an error.
BytesResult derivePasswordKeySha1(std::string_view password, ByteView salt, int iterations,
                                  size_t length);

}  // namespace engine
