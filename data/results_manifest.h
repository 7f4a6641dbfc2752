// The manifest of the results set, reptin.crc: one text line per member the set holds, with its
// length in bytes and its CRC-32 ("reptin2.vtd 2480 1a2b3c4d"). It is written as a member of the
// set, so a reader can tell a damaged or mixed set even when something outside the suite wrote
// it: a member that disagrees with the manifest, is missing from it or is missing although
// listed is named. Results without a manifest (written before it existed, or elsewhere) are read
// without the check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/status.h"

namespace vt {

inline constexpr const char* kManifestFile = "reptin.crc";

struct ManifestEntry {
  std::string name;
  uint64_t size = 0;
  uint32_t crc = 0;
};

// The entry of a member with these bytes.
ManifestEntry ManifestEntryFor(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeManifest(const std::vector<ManifestEntry>& entries);
// Reads a manifest whose members may only be the names in allowed, each once; anything else
// makes it "damaged" (the line is quoted, made visible).
Status ParseManifest(const std::vector<uint8_t>& bytes, const std::vector<const char*>& allowed,
                     std::vector<ManifestEntry>& out);

// A member as it was read: present is false for a file that is not there.
struct ReadMember {
  const char* name = "";
  bool present = false;
  const std::vector<uint8_t>* bytes = nullptr;
};
// Checks the members read against the manifest's entries; the first that disagrees is named.
Status CheckAgainstManifest(const std::vector<ManifestEntry>& entries,
                            const std::vector<ReadMember>& members);

}  // namespace vt
