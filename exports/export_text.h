// Text of the stored records (code page 437) as the exports write it.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// UTF-8, with control characters shown as their code-page-437 glyphs.
std::string ExportText(std::string_view cp437);

}  // namespace vt
