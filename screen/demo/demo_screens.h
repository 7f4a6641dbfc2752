// The screens of the demonstration program, one per menu item.
#pragma once

#include "screen/demo/demo_data.h"
#include "screen/screen_context.h"

namespace vt::demo {

void ShowZones(ScreenContext& ctx);
void ShowNoticeAndPrompts(ScreenContext& ctx);
void ShowNumberEntry(ScreenContext& ctx);
void ShowStockList(ScreenContext& ctx, const DemoData& data);
void ShowIndustryList(ScreenContext& ctx, const DemoData& data);
void ShowConstruction(ScreenContext& ctx);
void ShowChart(ScreenContext& ctx);

}  // namespace vt::demo
