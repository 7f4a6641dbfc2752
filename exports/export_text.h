// Text as the exports write it: the stored records' text (code page 437) and the trade words.
#pragma once

#include <string>
#include <string_view>

#include "results/summaries.h"

namespace vt {

// UTF-8, with control characters shown as their code-page-437 glyphs.
std::string ExportText(std::string_view cp437);

// The words the exports use for a transaction's action (Buy, Sell, Short, Cover; "" for another
// code) and a trade's side (long, short).
const char* ActionWord(int action);
const char* SideWord(TradeSide side);

}  // namespace vt
