// The screens of the demonstration program, one per menu item.
#pragma once

#include "screen/screen_context.h"

namespace vt::demo {

void ShowZones(ScreenContext& ctx);
void ShowNoticeAndPrompts(ScreenContext& ctx);
void ShowNumberEntry(ScreenContext& ctx);
void ShowStockList(ScreenContext& ctx);
void ShowIndustryList(ScreenContext& ctx);
void ShowConstruction(ScreenContext& ctx);
void ShowChart(ScreenContext& ctx);

}  // namespace vt::demo
