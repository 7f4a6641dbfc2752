// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320), for checking files against a
// manifest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

uint32_t Crc32(const uint8_t* data, std::size_t size);

}  // namespace vt
