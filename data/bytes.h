// Little-endian field access for fixed-layout records. Records are never cast over bytes:
// every field is read and written at its offset with these helpers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vt {

inline int16_t GetInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}
inline void PutInt16(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}
inline int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void PutInt32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}
inline float GetSingle(const uint8_t* p) {
  const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
inline void PutSingle(uint8_t* p, float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// A char[N] field: N bytes of code-page-437 text padded with blanks, no terminator.
template <std::size_t N>
struct FixedText {
  std::array<char, N> bytes{};

  FixedText() { bytes.fill(' '); }
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit from text is handy

  // Cut to N characters and padded with blanks.
  void Assign(std::string_view text) {
    bytes.fill(' ');
    std::memcpy(bytes.data(), text.data(), text.size() < N ? text.size() : N);
  }
  // All N bytes, blanks included.
  std::string Raw() const { return std::string(bytes.data(), N); }
  // Without trailing blanks.
  std::string Trimmed() const {
    std::size_t n = N;
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0')) --n;
    return std::string(bytes.data(), n);
  }
  bool operator==(const FixedText&) const = default;

  void Read(const uint8_t* p) { std::memcpy(bytes.data(), p, N); }
  void Write(uint8_t* p) const { std::memcpy(p, bytes.data(), N); }
};

// Bytes of a record that the suite does not interpret; kept exactly as read.
template <std::size_t N>
struct Reserved {
  std::array<uint8_t, N> bytes{};
  bool operator==(const Reserved&) const = default;
  void Read(const uint8_t* p) { std::memcpy(bytes.data(), p, N); }
  void Write(uint8_t* p) const { std::memcpy(p, bytes.data(), N); }
};

}  // namespace vt
