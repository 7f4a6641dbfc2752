/*
 * Turns the members of a results set into lines of text and back, and compares the bytes read from
 * a folder with those lines. CheckAgainstManifest measures what was read through ManifestEntryFor,
 * so size and CRC are taken in one way for every entry made there. ParseManifest refuses a
 * manifest at its first bad line, and CheckAgainstManifest stops at the first member that
 * disagrees, each with a message that names the place.
 */
#include "data/results_manifest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "data/crc32.h"

namespace vt {

namespace {

// Pads to eight lower-case digits, the only form ParseHex accepts: 0x1a2b becomes "00001a2b". The
// array holds those eight and the closing zero.
std::string Hex(uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08" PRIx32, crc);
  return text;
}

std::string Describe(uint64_t size, uint32_t crc) {
  return std::to_string(size) + " bytes with CRC-32 " + Hex(crc);
}

const std::string kMixed = "; the results are damaged or mixed";

// A line of a damaged manifest as the message quotes it: printable ASCII, the rest as '?'.
std::string Visible(const std::string& line) {
  std::string out;
  for (char c : line.substr(0, 60)) out += c >= ' ' && c <= '~' ? c : '?';
  return out;
}

bool ParseDecimal(const std::string& text, uint64_t& value) {
  // Nineteen digits reach at most 9999999999999999999, which a uint64_t still holds, so the sum
  // below cannot overflow.
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

bool ParseHex(const std::string& text, uint32_t& value) {
  if (text.size() != 8) return false;
  value = 0;
  for (char c : text) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
    // Each digit brings four bits, so the eight digits demanded above fill the 32 bits exactly.
    value = value << 4 | digit;
  }
  return true;
}

}  // namespace

ManifestEntry ManifestEntryFor(const std::string& name, const std::vector<uint8_t>& bytes) {
  return {name, bytes.size(), Crc32(bytes.data(), bytes.size())};
}

std::vector<uint8_t> EncodeManifest(const std::vector<ManifestEntry>& entries) {
  std::string text;
  for (const ManifestEntry& e : entries) {
    text += e.name + " " + std::to_string(e.size) + " " + Hex(e.crc) + "\n";
  }
  return {text.begin(), text.end()};
}

Status ParseManifest(const std::vector<uint8_t>& bytes, const std::vector<const char*>& allowed,
                     std::vector<ManifestEntry>& out) {
  out.clear();
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto damaged = [&] {
      return Status::Error(std::string(kManifestFile) + ": damaged (line " +
                           std::to_string(number) + " reads \"" + Visible(line) + "\")");
    };
    std::istringstream fields(line);
    std::string name, size, crc, extra;
    ManifestEntry e;
    // Exactly three fields: the read of a fourth has to fail. An empty line yields no name and
    // counts as damaged too.
    if (!(fields >> name >> size >> crc) || (fields >> extra) || !ParseDecimal(size, e.size) ||
        !ParseHex(crc, e.crc)) {
      return damaged();
    }
    bool known = false;
    for (const char* a : allowed) known = known || name == a;
    // A name already in out turns known back to false, so a second line for one member is refused.
    for (const ManifestEntry& seen : out) known = known && seen.name != name;
    if (!known) return damaged();
    e.name = name;
    out.push_back(e);
  }
  return Status::Ok();
}

Status CheckAgainstManifest(const std::vector<ManifestEntry>& entries,
                            const std::vector<ReadMember>& members) {
  for (const ReadMember& m : members) {
    const ManifestEntry* listed = nullptr;
    for (const ManifestEntry& e : entries) {
      if (e.name == m.name) listed = &e;
    }
    const std::string name = m.name;
    if (listed == nullptr) {
      // Absent from both the folder and the manifest is agreement, as for a member that only some
      // tests write.
      if (!m.present) continue;
      return Status::Error(name + ": not listed in the results manifest (" + kManifestFile + ")" +
                           kMixed);
    }
    if (!m.present) {
      return Status::Error(name + ": missing, but the results manifest (" + kManifestFile +
                           ") lists " + Describe(listed->size, listed->crc) + kMixed);
    }
    // Only a present member gets this far, so bytes must point to its content whenever present is
    // true.
    const ManifestEntry found = ManifestEntryFor(name, *m.bytes);
    if (found.size != listed->size || found.crc != listed->crc) {
      return Status::Error(name + ": " + Describe(found.size, found.crc) +
                           ", but the results manifest (" + kManifestFile + ") says " +
                           Describe(listed->size, listed->crc) + kMixed);
    }
  }
  return Status::Ok();
}

}  // namespace vt
