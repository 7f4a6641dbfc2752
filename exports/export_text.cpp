/*
 * Supplies the exports' text conversion and fixed trade words.
 */
#include "exports/export_text.h"

#include "text/cp437.h"

namespace vt {

std::string ExportText(std::string_view cp437) {
  return Cp437ToUtf8(cp437);
}

const char* ActionWord(int action) {
  static const char* const kWords[] = {"", "Buy", "Sell", "Short", "Cover"};
  // The range test guards the array; index 0 is filler so codes match positions.
  return action >= 1 && action <= 4 ? kWords[action] : "";
}

const char* SideWord(TradeSide side) {
  return side == TradeSide::kShort ? "short" : "long";
}

}  // namespace vt
