// What the file-reading fuzz targets share: a private working directory, the input written
// into files there, and the input cut into framed parts.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vt::fuzz {

// Under TMPDIR when it is set, else in memory (/dev/shm) where there is one: a file system on a
// disk makes every open and read a thousand times slower than the code under test. Removed
// when the target ends (tools/fuzz_ci.sh also gives its runs a TMPDIR of their own that it
// removes, for a target that libFuzzer ends without its exit handlers).
inline const std::string& WorkDirectory() {
  // Never destroyed, so that the removal at exit still has it.
  static const std::string& directory = *new std::string([] {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != 0       ? std::string(tmp)
                       : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                         : "/tmp";
    std::string pattern = base + "/vt_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { (void)std::system(("rm -rf '" + WorkDirectory() + "'").c_str()); });
    return pattern;
  }());
  return directory;
}

inline std::string WorkFile(const std::string& name) {
  return WorkDirectory() + "/" + name;
}

// Writes the bytes as the file; nullopt removes it.
inline void PutFile(const std::string& name, const std::optional<std::vector<uint8_t>>& bytes) {
  const std::string path = WorkFile(name);
  if (!bytes) {
    std::remove(path.c_str());
    return;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes->empty()) std::fwrite(bytes->data(), 1, bytes->size(), f);
  std::fclose(f);
}

// The input as parts, each framed by a little-endian 16-bit length; 0xFFFF is a part that is
// absent (a missing file). Parts the input runs out before are absent; the last part takes what
// its length promises or what is left. The seed corpus is written in this framing.
inline std::vector<std::optional<std::vector<uint8_t>>> FramedParts(const uint8_t* data,
                                                                    std::size_t size,
                                                                    std::size_t count) {
  std::vector<std::optional<std::vector<uint8_t>>> parts(count);
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at + 2 <= size; ++i) {
    const std::size_t length = data[at] | static_cast<std::size_t>(data[at + 1]) << 8;
    at += 2;
    if (length == 0xFFFF) continue;
    const std::size_t taken = length < size - at ? length : size - at;
    parts[i] = std::vector<uint8_t>(data + at, data + at + taken);
    at += taken;
  }
  return parts;
}

}  // namespace vt::fuzz
