/*
 * Parses the script in one pass from left to right. ParseKeyScript skips line breaks, turns a
 * doubled brace into a literal one, converts plain characters to code page 437 and hands a single
 * opening brace to ParseToken, which looks the name up in a fixed table. Both advance the same
 * position, and ParseToken moves it only when it succeeds. The first fault ends the parse, and the
 * keys gathered so far are discarded.
 */
#include "platform/key_script.h"

#include <algorithm>
#include <cctype>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace vt {
namespace {

struct NamedKey {
  std::string name;
  ScriptedKey key;
};

// The table is built on the first call and then shared. Its names must be lower case, because
// ParseToken lowers the token before comparing.
const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> table = [] {
    using K = ScriptedKey::Kind;
    std::vector<NamedKey> t = {
        {"enter", {K::kKey, "\r"}},
        {"esc", {K::kKey, "\x1b"}},
        {"tab", {K::kKey, "\t"}},
        {"backspace", {K::kKey, "\b"}},
        {"space", {K::kKey, " "}},
        {"up", {K::kKey, ExtendedKey(key::kUp)}},
        {"down", {K::kKey, ExtendedKey(key::kDown)}},
        {"left", {K::kKey, ExtendedKey(key::kLeft)}},
        {"right", {K::kKey, ExtendedKey(key::kRight)}},
        {"pgup", {K::kKey, ExtendedKey(key::kPgUp)}},
        {"pgdn", {K::kKey, ExtendedKey(key::kPgDn)}},
        {"home", {K::kKey, ExtendedKey(key::kHome)}},
        {"end", {K::kKey, ExtendedKey(key::kEnd)}},
        {"ins", {K::kKey, ExtendedKey(key::kIns)}},
        {"del", {K::kKey, ExtendedKey(key::kDel)}},
        {"f11", {K::kKey, ExtendedKey(kScanF11)}},
        {"prsc", {K::kKey, ExtendedKey(key::kShiftPrintScreen)}},
        {"wait", {K::kWait, ""}},
        {"idle", {K::kIdle, ""}},
    };
    // F1 to F10 have consecutive scan codes, so "f3" becomes kF1 + 2; F11 lies outside that run
    // and has its own entry above.
    for (int i = 1; i <= 10; ++i)
      t.push_back({"f" + std::to_string(i), {K::kKey, ExtendedKey(key::kF1 + i - 1)}});
    return t;
  }();
  return table;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Positions count from 0 inside the parser and from 1 in messages. The constant false result lets
// a caller report and return in one statement; error may be null.
bool Fail(std::string* error, size_t position, const std::string& message) {
  if (error) *error = "key script, character " + std::to_string(position + 1) + ": " + message;
  return false;
}

// One {...} token starting at script[pos] == '{' (not "{{"); appends its keys.
bool ParseToken(std::string_view script, size_t& pos, std::vector<ScriptedKey>& keys,
                std::string* error) {
  size_t close = script.find('}', pos);
  if (close == std::string_view::npos)
    return Fail(error, pos, "\"{\" without \"}\" (write {{ for a brace)");
  std::string body = Lower(script.substr(pos + 1, close - pos - 1));
  int repeat = 1;
  // "down*3" splits into the name "down" and the count "3"; without a star the token is added
  // once.
  if (size_t star = body.find('*'); star != std::string::npos) {
    std::string count = body.substr(star + 1);
    body.resize(star);
    // Limiting the count to four digits keeps std::stoi within range. An empty, non-numeric or
    // longer count becomes 0 and fails the same test as a written 0.
    bool digits =
        !count.empty() && count.size() <= 4 &&
        std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c); });
    repeat = digits ? std::stoi(count) : 0;
    if (repeat < 1) return Fail(error, pos, "bad repeat count \"" + count + "\"");
  }
  const auto& table = NamedKeys();
  auto it =
      std::find_if(table.begin(), table.end(), [&](const NamedKey& k) { return k.name == body; });
  if (it == table.end()) return Fail(error, pos, "unknown key {" + body + "}");
  keys.insert(keys.end(), static_cast<size_t>(repeat), it->key);
  pos = close + 1;
  return true;
}

}  // namespace

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view script,
                                                       std::string* error) {
  std::vector<ScriptedKey> keys;
  size_t pos = 0;
  while (pos < script.size()) {
    char c = script[pos];
    if (c == '\n' || c == '\r') {
      ++pos;
    } else if (c == '{' && pos + 1 < script.size() && script[pos + 1] == '{') {
      // The doubled brace has to be recognised before ParseToken sees it, which would take the
      // second brace as part of a name.
      keys.push_back({ScriptedKey::Kind::kKey, "{"});
      pos += 2;
    } else if (c == '{') {
      if (!ParseToken(script, pos, keys, error)) return std::nullopt;
    } else {
      size_t length = 1;
      unsigned char lead = static_cast<unsigned char>(c);
      // The lead byte tells how many bytes the character has: 0xC3 means 2, 0xE2 means 3, 0xF0
      // means 4. If the script ends early, substr returns just the bytes that are there.
      if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      std::string cp437 = Utf8ToCp437(script.substr(pos, length));
      keys.push_back({ScriptedKey::Kind::kKey, cp437.substr(0, 1)});
      pos += length;
    }
  }
  return keys;
}

}  // namespace vt
