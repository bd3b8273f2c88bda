/*
 * Merges settings from three layers kept as text: flags win over environment variables, which win
 * over the JSON file. Each load call replaces its own layer only, so the layers can be loaded in
 * any order. The typed getters parse the winning text at each call and fall back to the caller's
 * default. The environment layer is keyed by variable name and the other two by dotted key;
 * envName() bridges them, for lookups and for secrets.
 */
#include "engine/platform/Settings.h"

#include <array>
#include <cctype>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"
#include "engine/platform/ParseNumber.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kEnvPrefix = "CASECRAFT_";
constexpr const char* kMask = "********";
// Far beyond any hand-written settings file; a bigger one is not ours to read.
constexpr uintmax_t kMaxFileBytes = 1 << 20;

void flatten(const Json& value, const std::string& key,
             std::map<std::string, std::string, std::less<>>& out) {
  if (value.is_object() && !value.empty()) {
    for (const auto& [name, member] : value.items())
      flatten(member, key.empty() ? name : key + "." + name, out);
  } else if (value.is_string()) {
    out[key] = value.get<std::string>();
  } else if (!value.is_null()) {
    out[key] = value.dump();
  }
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Case is ignored but blanks are not trimmed: "Yes" gives true, while "yes " and "2" give nullopt,
// which makes getBool() warn and use its default.
std::optional<bool> parseBool(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, bool>, 8> kWords = {{
      {"1", true},
      {"true", true},
      {"yes", true},
      {"on", true},
      {"0", false},
      {"false", false},
      {"no", false},
      {"off", false},
  }};
  std::string word = lower(text);
  for (const auto& [w, v] : kWords)
    if (w == word) return v;
  return std::nullopt;
}

}  // namespace

// The key audio.volume gives CASECRAFT_AUDIO_VOLUME. Different keys can share a name: audio_volume
// gives the same one, so both read the same variable.
std::string Settings::envName(std::string_view key) {
  std::string name(kEnvPrefix);
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

void Settings::loadFile(const fs::path& file) {
  // Cleared before any check, so a missing or rejected file leaves the layer empty instead of
  // keeping values from an earlier load.
  file_.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    logInfo("settings: no {}; using defaults", file.string());
    return;
  }
  if (!fs::is_regular_file(status)) {
    logWarn("settings: {} is not a regular file; ignoring it", file.string());
    return;
  }
  // The size is checked before the read, so an oversized file is not pulled into memory first.
  const uintmax_t size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) {
    logWarn(
        "settings: {} is {}; ignoring it", file.string(),
        ec ? "unreadable: " + ec.message() : fmt::format("larger than {} bytes", kMaxFileBytes));
    return;
  }
  auto text = readFile(file);
  if (!text) return;
  loadJson(*text, file.string());
}

void Settings::loadJson(std::string_view text, std::string_view origin) {
  file_.clear();
  JsonRead doc = readJson(text);
  if (!doc.ok()) {
    logWarn("settings: {} is unreadable ({}); ignoring it", origin, doc.error);
    return;
  }
  if (!doc.value.is_object()) {
    logWarn("settings: {} does not hold a JSON object; ignoring it", origin);
    return;
  }
  flatten(doc.value, "", file_);
}

void Settings::loadEnvironment(const Pairs& variables) {
  env_.clear();
  // The name must be longer than the prefix; a bare prefix would leave describe() with an empty
  // key.
  for (const auto& [name, value] : variables)
    if (name.size() > kEnvPrefix.size() && name.starts_with(kEnvPrefix)) env_[name] = value;
}

void Settings::loadFlags(const Pairs& keyValues) {
  flags_.clear();
  for (const auto& [key, value] : keyValues) flags_[key] = value;
}

// Kept by variable name, so that every spelling that reaches the same value is masked.
void Settings::markSecret(std::string_view key) {
  secrets_.insert(envName(key));
}

bool Settings::isSecret(std::string_view key) const {
  return secrets_.contains(envName(key));
}

std::optional<Settings::Found> Settings::lookup(std::string_view key) const {
  if (auto it = flags_.find(key); it != flags_.end()) return Found{it->second, "flag"};
  if (auto it = env_.find(envName(key)); it != env_.end()) return Found{it->second, "environment"};
  if (auto it = file_.find(key); it != file_.end()) return Found{it->second, "file"};
  return std::nullopt;
}

std::optional<std::string> Settings::find(std::string_view key) const {
  auto found = lookup(key);
  if (!found) return std::nullopt;
  return std::move(found->value);
}

std::string Settings::shown(std::string_view key, std::string_view value) const {
  return isSecret(key) ? kMask : std::string(value);
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
  auto value = find(key);
  return value ? *value : std::string(def);
}

template <class T>
T Settings::typed(std::string_view key, T def, std::optional<T> (*parse)(std::string_view),
                  const char* kind) const {
  auto found = lookup(key);
  if (!found) return def;
  // Text that does not parse gives the default, not the next layer's value: a flag of "abc" hides
  // a valid 5 in the file.
  if (auto v = parse(found->value)) return *v;
  // Settings read every frame would repeat the line every frame: once per key and value.
  if (warned_.insert(std::string(key) + '=' + found->value).second)
    logWarn("settings: {} = \"{}\" ({}) is not {}; using {}", key, shown(key, found->value),
            found->source, kind, def);
  return def;
}

int64_t Settings::getInt(std::string_view key, int64_t def) const {
  return typed(key, def, parseNumber<int64_t>, "a whole number");
}

double Settings::getFloat(std::string_view key, double def) const {
  return typed(key, def, parseNumber<double>, "a number");
}

bool Settings::getBool(std::string_view key, bool def) const {
  return typed(key, def, parseBool, "a yes/no value");
}

std::string Settings::describe() const {
  std::set<std::string, std::less<>> keys;
  for (const auto& [k, v] : file_) keys.insert(k);
  for (const auto& [k, v] : flags_) keys.insert(k);
  std::set<std::string, std::less<>> covered;
  // With audio.volume in the file, CASECRAFT_AUDIO_VOLUME is covered and appears under that key.
  // Without it the variable is listed as audio_volume, which envName() maps back to the same
  // variable.
  for (const auto& k : keys) covered.insert(envName(k));
  // A variable that no file or flag key names is shown under its key in lower case.
  for (const auto& [name, v] : env_)
    if (!covered.contains(name))
      keys.insert(lower(std::string_view(name).substr(kEnvPrefix.size())));
  std::string out;
  for (const auto& key : keys) {
    auto found = lookup(key);
    // A variable name that does not survive the round trip is left out: CASECRAFT_a is listed as
    // a, which looks up CASECRAFT_A.
    if (!found) continue;
    out += key + " = " + shown(key, found->value) + "  (" + found->source + ")\n";
  }
  return out;
}

Settings::Pairs processEnvironment() {
  Settings::Pairs vars;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    // Split at the first equals sign, since a value may hold more of them: A=b=c gives A and b=c.
    auto eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    vars.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
  }
  return vars;
}

Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace engine
