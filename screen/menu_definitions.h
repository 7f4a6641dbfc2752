// The definition lists in which programs hold their menus: comma-separated values, consumed in
// order when the program starts. Leading and trailing blanks of a value are dropped; a value
// ends at the comma, so an empty text between two commas is a value too.
//
// A program's list holds first its quick-tour pairs (menu, item), then for each menu in the
// order it loads them its three header lines (when the program uses header lines) and, as many
// times as the program's item count for that menu, an item text followed by its colour.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/status.h"
#include "screen/screen_context.h"

namespace vt {

// The values of a list. Several parts (one per line of a program's table) are joined as if
// separated by commas.
std::vector<std::string> SplitDefinitionList(std::string_view list);
std::vector<std::string> SplitDefinitionList(std::initializer_list<std::string_view> parts);

// Reads the values of a list one by one.
class DefinitionReader {
 public:
  explicit DefinitionReader(std::vector<std::string> values) : values_(std::move(values)) {}
  bool AtEnd() const { return next_ >= values_.size(); }
  std::size_t Position() const { return next_; }  // 0-based index of the next value
  // The next value as text; false at the end.
  bool NextText(std::string& text);
  // The next value as an integer; false at the end or when the value is not an integer.
  bool NextInt(int& value);

 private:
  std::vector<std::string> values_;
  std::size_t next_ = 0;
};

// One menu as the program loads it: its number and item count.
struct MenuShape {
  int menu = 1;
  int itemCount = 0;
};

// Fills the menu engine's tables of ctx from a definition list: tourPairs pairs into
// tourMenu / tourItem (steps 1 .. tourPairs), then each menu of shapes in order (its header
// lines when withHeaders, then its items); sets menuItemCount, and replaces an item colour of
// 0 by textFg. A list that is too short or holds a bad number is reported with the position.
Status LoadMenuDefinitions(ScreenContext& ctx, const std::vector<std::string>& values,
                           int tourPairs, const std::vector<MenuShape>& shapes, bool withHeaders);

}  // namespace vt
