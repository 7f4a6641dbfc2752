#include "data/crc32.h"

#include <zlib.h>

namespace vt {

uint32_t Crc32(const uint8_t* data, std::size_t size) {
  // zlib's, which reads several bytes a step: the results manifest checks every member.
  return static_cast<uint32_t>(crc32_z(0, data, size));
}

}  // namespace vt
