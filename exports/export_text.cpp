#include "exports/export_text.h"

#include "platform/console.h"

namespace vt {

std::string ExportText(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

}  // namespace vt
