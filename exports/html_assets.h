// The files the HTML report embeds, compiled into the program (html/ and vendor/uplot/).
#pragma once

#include <string_view>

namespace vt {

extern const std::string_view kReportPageHtml;  // html/page.html, with @NAME@ places
extern const std::string_view kReportScript;    // html/report.js
extern const std::string_view kReportStyle;     // html/report.css
extern const std::string_view kUplotScript;     // vendor/uplot/uPlot.iife.min.js
extern const std::string_view kUplotStyle;      // vendor/uplot/uPlot.min.css

}  // namespace vt
