// Golden pictures: a graphics screen compared pixel by pixel with a PNG file kept beside the
// tests. A PNG can be looked at, so a changed chart is reviewed by opening the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace vt {

// A picture read back as palette indexes of the VGA palette; nullopt with the reason in `error`
// when the file cannot be read or holds a colour outside the palette.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
std::optional<IndexedPicture> ReadPng(const std::string& path, std::string* error);

// Compares a picture with a golden PNG: "" when equal, otherwise the size difference or the
// number of differing pixels and the first of them ("1234 pixels differ; first at x 10, y 20:
// expected 14, got 15"); the picture is then also written to the temporary directory as
// <name>.actual.png and the message says where. With VANTREL_UPDATE_GOLDEN=1 the golden file is
// (re)written instead and "" returned.
std::string CheckGoldenPicture(const Framebuffer& picture, const std::string& path);

}  // namespace vt
