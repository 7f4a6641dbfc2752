/*
 * Decodes terminal input bytes into key texts, one key per call and without keeping state between
 * calls. DecodeKey picks a path by the first byte: ESC [ and ESC O go to their own parsers,
 * control bytes and ASCII are answered directly, and the rest passes through UTF-8 to code page
 * 437. The parsers turn numbers and final letters into scan codes, where 0 means unknown and
 * yields an empty key whose bytes are still consumed. DecodeKeys repeats DecodeKey over a complete
 * buffer, and KeyName turns a key text back into a readable name.
 */
#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/console.h"
#include "text/utf8.h"

namespace vt {
namespace {

constexpr char kEscChar = '\x1b';

// CSI <number> ~ (also rxvt's $ ^ @ endings for shifted and control forms).
int ScanOfTildeNumber(int n) {
  // The numbers have gaps (16 and 22 are not used), so the scan code cannot be computed from n and
  // each number has its own case.
  switch (n) {
    case 1:
    case 7:
      return key::kHome;
    case 2:
      return key::kIns;
    case 3:
      return key::kDel;
    case 4:
    case 8:
      return key::kEnd;
    case 5:
      return key::kPgUp;
    case 6:
      return key::kPgDn;
    case 11:
      return key::kF1;
    case 12:
      return key::kF2;
    case 13:
      return 61;  // F3
    case 14:
      return key::kF4;
    case 15:
      return key::kF5;
    case 17:
      return key::kF6;
    case 18:
      return key::kF7;
    case 19:
      return 66;  // F8
    case 20:
      return 67;  // F9
    case 21:
      return key::kF10;
    case 23:
      return kScanF11;
    case 24:
      return kScanF12;
    default:
      return 0;
  }
}

// The final letter of CSI and SS3 forms.
int ScanOfLetter(char c) {
  switch (c) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::kF1;
    case 'Q':
      return key::kF2;
    case 'R':
      return 61;
    case 'S':
      return key::kF4;
    default:
      return 0;
  }
}

std::string KeyOfScan(int scan) {
  // Scan 0 comes from the tables' default cases; the empty text lets the caller consume the
  // sequence without reporting a key.
  if (scan == 0) return "";
  if (scan == kScanF12) return ExtendedKey(key::kShiftPrintScreen);
  return ExtendedKey(scan);
}

DecodedKey Done(std::string key, size_t consumed) {
  return {std::move(key), consumed, false};
}
DecodedKey NeedMore() {
  return {"", 0, true};
}

// ESC [ ... : parameters, intermediates, final byte.
DecodedKey DecodeCsi(std::string_view b, bool final) {
  size_t i = 2;
  // This test has to come before the general scan: the second "[" lies in the range of final
  // bytes, so the sequence would end there and its letter would show up as a typed character.
  if (i < b.size() && b[i] == '[') {  // Linux console F1 .. F5: ESC [ [ A .. E
    if (i + 1 >= b.size()) return final ? Done("\x1b", b.size()) : NeedMore();
    char c = b[i + 1];
    // The five letters map to consecutive scan codes: ESC [ [ C gives kF1 + 2, which is F3, and
    // consumes four bytes.
    int scan = (c >= 'A' && c <= 'E') ? key::kF1 + (c - 'A') : 0;
    return Done(KeyOfScan(scan), i + 2);
  }
  size_t paramStart = i;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  size_t paramEnd = i;
  // rxvt ends shifted keys with "$", which is otherwise an intermediate byte.
  bool rxvtShifted = i < b.size() && b[i] == '$' && paramEnd > paramStart && b[paramStart] != '?';
  while (!rxvtShifted && i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) ++i;
  // When no more bytes will come, the whole remainder is consumed as one Esc, so leftover
  // parameters do not turn into typed digits.
  if (i >= b.size()) return final ? Done("\x1b", b.size()) : NeedMore();
  char fin = b[i];
  size_t consumed = i + 1;
  // A control byte or a byte above 0x7E cannot end a sequence. For ESC [ 1 CR only the Esc is
  // consumed here, and the next calls return "[", "1" and Enter. The rxvt "$" is below 0x40 and
  // therefore exempt.
  if (!rxvtShifted &&
      (static_cast<unsigned char>(fin) < 0x40 || static_cast<unsigned char>(fin) > 0x7E))
    return Done("\x1b", 1);  // not a sequence after all: Esc, then the bytes as typed
  std::string_view params = b.substr(paramStart, paramEnd - paramStart);
  // Parameters that begin with "<", "=", ">" or "?" mark private sequences, such as terminal
  // replies. They are swallowed whole, as are sequences with intermediate bytes, where i has moved
  // past paramEnd.
  bool privateForm = !params.empty() && (params[0] < '0' || params[0] > ';');
  if (privateForm || i != paramEnd) return Done("", consumed);  // reports (DA1 ...), unknown
  // Only the first number counts: "1;5" gives 1, and the modifier after the semicolon is ignored.
  // The cap of 10000 keeps a long run of digits from overflowing int.
  int first = 0;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    first = std::min(first * 10 + (c - '0'), 10000);
  }
  bool hasSecond = params.find(';') != std::string_view::npos;
  // The three bytes after ESC [ M are raw data, not part of the sequence's grammar, and would
  // otherwise be decoded as typed keys.
  if (fin == 'M' && params.empty()) {  // X10 mouse report: three more bytes
    if (b.size() < consumed + 3) return final ? Done("", b.size()) : NeedMore();
    return Done("", consumed + 3);
  }
  if (fin == '~' || fin == '$' || fin == '^' || fin == '@')
    return Done(KeyOfScan(ScanOfTildeNumber(first)), consumed);
  // "R" ends two things: ESC [ 1 ; 5 R is F3 with a modifier, while ESC [ 12 ; 40 R is a report,
  // told apart by a first number other than 1.
  if (fin == 'R' && hasSecond && first != 1) return Done("", consumed);  // cursor position report
  if (fin == 'Z') return Done("\t", consumed);                           // Shift-Tab
  return Done(KeyOfScan(ScanOfLetter(fin)), consumed);
}

// ESC O [digits] <letter>: the application-mode cursor keys, F1 .. F4 and the keypad.
DecodedKey DecodeSs3(std::string_view b, bool final) {
  size_t i = 2;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
  if (i >= b.size()) return final ? Done("\x1b", b.size()) : NeedMore();
  char c = b[i];
  size_t consumed = i + 1;
  if (c == 'M') return Done("\r", consumed);
  static constexpr std::string_view kKeypad = "pqrstuvwxy";  // 0 .. 9
  // The position in the string is the digit itself: "s" is found at 3 and gives "3".
  if (auto pos = kKeypad.find(c); pos != std::string_view::npos)
    return Done(std::string(1, static_cast<char>('0' + pos)), consumed);
  switch (c) {
    case 'j':
      return Done("*", consumed);
    case 'k':
      return Done("+", consumed);
    case 'm':
      return Done("-", consumed);
    case 'n':
      return Done(".", consumed);
    case 'o':
      return Done("/", consumed);
    default:
      break;
  }
  return Done(KeyOfScan(ScanOfLetter(c)), consumed);
}

}  // namespace

DecodedKey DecodeKey(std::string_view b, bool final) {
  if (b.empty()) return {};
  unsigned char lead = static_cast<unsigned char>(b[0]);
  if (lead == static_cast<unsigned char>(kEscChar)) {
    // A lone Esc may be the key or the start of a sequence, so only the caller's timeout, passed
    // as final, can decide.
    if (b.size() == 1) return final ? Done("\x1b", 1) : NeedMore();
    if (b[1] == '[') return DecodeCsi(b, final);
    if (b[1] == 'O') return DecodeSs3(b, final);
    // Only the Esc is taken, so ESC x comes out as two keys, Esc and then "x".
    return Done("\x1b", 1);  // Esc followed by something else: Esc on its own
  }
  if (lead == '\r' || lead == '\n') return Done("\r", 1);
  if (lead == 127 || lead == 8) return Done("\b", 1);
  if (lead == 16) return Done(ExtendedKey(key::kShiftPrintScreen), 1);  // Ctrl-P
  if (lead < 0x80) return Done(std::string(1, static_cast<char>(lead)), 1);
  Utf8Step step = DecodeUtf8(b);
  if (step.truncated) return final ? Done("?", b.size()) : NeedMore();
  // Malformed UTF-8 is skipped without a key, unlike a valid character that the code page lacks,
  // which becomes "?".
  if (!step.valid) return Done("", step.length);
  int code = UnicodeToCp437(step.codePoint);
  return Done(std::string(1, static_cast<char>(code < 0 ? '?' : code)), step.length);
}

std::vector<std::string> DecodeKeys(std::string_view bytes) {
  std::vector<std::string> keys;
  while (!bytes.empty()) {
    DecodedKey k = DecodeKey(bytes, true);
    if (!k.key.empty()) keys.push_back(k.key);
    // Removing at least one byte guarantees that the loop ends even if a call reports nothing
    // consumed.
    bytes.remove_prefix(k.consumed == 0 ? 1 : k.consumed);
  }
  return keys;
}

std::string KeyName(std::string_view keyText) {
  if (IsExtendedKey(keyText)) {
    int scan = KeyCode(keyText);
    if (scan >= key::kF1 && scan <= key::kF10) return "F" + std::to_string(scan - key::kF1 + 1);
    switch (scan) {
      case key::kUp:
        return "Up";
      case key::kDown:
        return "Down";
      case key::kLeft:
        return "Left";
      case key::kRight:
        return "Right";
      case key::kPgUp:
        return "PgUp";
      case key::kPgDn:
        return "PgDn";
      case key::kHome:
        return "Home";
      case key::kEnd:
        return "End";
      case key::kIns:
        return "Ins";
      case key::kDel:
        return "Del";
      case kScanF11:
        return "F11";
      case kScanF12:
        return "F12";
      case key::kShiftPrintScreen:
        return "PrSc";
      default:
        return "Scan" + std::to_string(scan);
    }
  }
  if (keyText.size() != 1) return "?";
  int c = KeyCode(keyText);
  switch (c) {
    case key::kEnter:
      return "Enter";
    case key::kEsc:
      return "Esc";
    case key::kBackspace:
      return "Backspace";
    case '\t':
      return "Tab";
    case ' ':
      return "Space";
    default:
      break;
  }
  // Runs after the switch because Enter, Esc, Backspace and Tab are also below 32. Code 3 gives
  // '@' + 3, so "Ctrl-C".
  if (c < 32) return "Ctrl-" + std::string(1, static_cast<char>('@' + c));
  return Cp437ToUtf8(keyText);
}

}  // namespace vt
