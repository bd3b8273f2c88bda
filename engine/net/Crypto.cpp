/*
 * Hashes, hex and base64 text, AES and password-derived keys, built on OpenSSL's EVP calls.
 * Hashing goes through digest(), which the key derivation uses as well, and both AES directions
 * share aesCbc(). Operations that can refuse their input return a BytesResult carrying an error
 * text, while hashing and encoding return their value directly.
 */
#include "engine/net/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

#include <fmt/format.h>

namespace engine {
namespace {

// Hashes the parts as if they were one joined buffer, so {password, salt} gives the hash of
// password || salt without building the joined copy.
Bytes digest(const EVP_MD* md, std::initializer_list<ByteView> parts) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Bytes out(EVP_MD_get_size(md));
  unsigned int n = 0;
  EVP_DigestInit_ex(ctx.get(), md, nullptr);
  for (ByteView p : parts) EVP_DigestUpdate(ctx.get(), p.data(), p.size());
  EVP_DigestFinal_ex(ctx.get(), out.data(), &n);
  out.resize(n);
  return out;
}

// Takes the oldest error OpenSSL has queued for this thread, then empties the queue so that
// leftovers are not reported for a later failure.
std::string openSslError(std::string_view what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return std::string(what);
  std::array<char, 256> buf{};
  ERR_error_string_n(code, buf.data(), buf.size());
  return fmt::format("{}: {}", what, buf.data());
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The first problem of a base64 text, or empty when it is well formed.
std::string base64Problem(std::string_view text) {
  if (text.size() % 4 != 0) return fmt::format("length {} is not a multiple of 4", text.size());
  // At most two trailing '=' count as padding; any other '=' reaches the loop and is refused as a
  // foreign character. In "a===" that is the one at offset 1, in "ab=c" the one at offset 2.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  for (size_t i = 0; i + pad < text.size(); ++i) {
    if (kBase64Alphabet.find(text[i]) == std::string_view::npos)
      return fmt::format("invalid character at offset {}", i);
  }
  return {};
}

BytesResult aesCbc(ByteView key, ByteView iv, ByteView in, bool encrypt) {
  if (key.size() != 32)
    return BytesResult::failure(fmt::format("key is {} bytes, not 32", key.size()));
  if (iv.size() != 16)
    return BytesResult::failure(fmt::format("IV is {} bytes, not 16", iv.size()));
  if (!encrypt && (in.empty() || in.size() % 16 != 0))
    return BytesResult::failure(
        fmt::format("cipher text of {} bytes is not a whole number of blocks", in.size()));
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  // Room for one extra block: padding adds 1 to 16 bytes when encrypting, so 16 bytes of plain
  // text become 32. The real size, n1 + n2, is set at the end.
  Bytes out(in.size() + 16);
  int n1 = 0, n2 = 0;
  bool ok =
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) == 1 &&
      EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
      EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
  if (!ok) return BytesResult::failure(openSslError(encrypt ? "encryption failed" : "bad padding"));
  out.resize(n1 + n2);
  return {std::move(out), {}};
}

}  // namespace

Bytes sha1(ByteView data) {
  return digest(EVP_sha1(), {data});
}
Bytes sha256(ByteView data) {
  return digest(EVP_sha256(), {data});
}
std::string sha1Hex(ByteView data) {
  return toHex(sha1(data));
}
std::string sha256Hex(ByteView data) {
  return toHex(sha256(data));
}

std::string toHex(ByteView data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  s.reserve(data.size() * 2);
  for (uint8_t b : data) {
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 15]);
  }
  return s;
}

std::string base64Encode(ByteView data) {
  // EVP_EncodeBlock also writes a closing NUL, hence the extra byte: 5 input bytes give 8
  // characters, so 9 are allocated and the resize drops the last.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                          static_cast<int>(data.size()));
  out.resize(n);
  return out;
}

BytesResult base64Decode(std::string_view text) {
  if (std::string problem = base64Problem(text); !problem.empty())
    return BytesResult::failure("bad base64: " + problem);
  Bytes out(text.size() / 4 * 3 + 1);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return BytesResult::failure("bad base64");
  // EVP_DecodeBlock counts padding characters as zero bytes.
  size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  // "TWE=" decodes to 3 bytes, of which one stands for the '=', so 2 remain.
  out.resize(n - pad);
  return {std::move(out), {}};
}

BytesResult aes256CbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
  return aesCbc(key, iv, plain, true);
}

BytesResult aes256CbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
  return aesCbc(key, iv, cipher, false);
}

BytesResult derivePasswordKeySha1(std::string_view password, ByteView salt, int iterations,
                                  size_t length) {
  constexpr size_t kDigest = 20, kMaxBlocks = 1000;
  if (iterations < 1) return BytesResult::failure(fmt::format("iterations {} < 1", iterations));
  if (length == 0 || length > kDigest * kMaxBlocks)
    return BytesResult::failure(fmt::format("key length {} out of range", length));
  Bytes base = digest(EVP_sha1(), {asBytes(password), salt});
  // One hash is already done above and one follows below, so 100 iterations run this loop 98
  // times. With 1 or 2 iterations it does not run, and both counts give the same key.
  for (int i = 1; i < iterations - 1; ++i) base = sha1(base);
  Bytes key = sha1(base);
  // Each round adds 20 bytes. For a length of 48 the key grows from 20 to 40 to 60 bytes, using
  // the prefixes "1" and "2", and is then cut to 48.
  for (size_t block = 1; key.size() < length; ++block) {
    std::string prefix = std::to_string(block);
    Bytes more = digest(EVP_sha1(), {asBytes(prefix), base});
    key.insert(key.end(), more.begin(), more.end());
  }
  key.resize(length);
  return {std::move(key), {}};
}

}  // namespace engine
