/*
 * Turns a flat comma-separated list into the menu and tour tables of the screen context.
 * SplitDefinitionList cuts and trims the values, DefinitionReader hands them out in order, and
 * LoadMenuDefinitions stores them as it reads. The values carry no labels, so tourPairs, the
 * shapes and withHeaders must match the list's layout exactly, or later values land in the wrong
 * places. Loading stops at the first fault, and whatever was stored before it stays in the
 * context.
 */
#include "screen/menu_definitions.h"

#include <charconv>

namespace vt {

namespace {

std::string Trimmed(std::string_view value) {
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(' ');
  return std::string(value.substr(first, last - first + 1));
}

// Adds one value more than the list has commas: "A, B,," gives "A", "B" and two empty values, and
// an empty list gives one empty value. A part that ends with a comma therefore adds an empty value
// before the next part.
void AppendValues(std::string_view list, std::vector<std::string>& values) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) {
      values.push_back(Trimmed(list.substr(start)));
      return;
    }
    values.push_back(Trimmed(list.substr(start, comma - start)));
    start = comma + 1;
  }
}

}  // namespace

std::vector<std::string> SplitDefinitionList(std::string_view list) {
  std::vector<std::string> values;
  AppendValues(list, values);
  return values;
}

std::vector<std::string> SplitDefinitionList(std::initializer_list<std::string_view> parts) {
  std::vector<std::string> values;
  for (std::string_view part : parts) AppendValues(part, values);
  return values;
}

bool DefinitionReader::NextText(std::string& text) {
  if (AtEnd()) return false;
  text = values_[next_++];
  return true;
}

bool DefinitionReader::NextInt(int& value) {
  if (AtEnd()) return false;
  const std::string& text = values_[next_];
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The whole value must be a number: for "12a" the parse stops at the a and the value is refused.
  // The output may already hold 12 by then, so callers must not use it after false.
  if (result.ec != std::errc() || result.ptr != end || text.empty()) return false;
  // Moves on only after success, so that Position() still points at the refused value when the
  // fault is reported.
  ++next_;
  return true;
}

Status LoadMenuDefinitions(ScreenContext& ctx, const std::vector<std::string>& values,
                           int tourPairs, const std::vector<MenuShape>& shapes, bool withHeaders) {
  DefinitionReader reader(values);
  auto fault = [&](const std::string& what) {
    return Status::Error("menu definitions: value " + std::to_string(reader.Position() + 1) + ": " +
                         what);
  };
  if (tourPairs < 0 || tourPairs > kTourSteps) return fault("too many quick-tour steps");
  // Clears steps left by an earlier load; those beyond tourPairs stay 0.
  ctx.tourMenu.fill(0);
  ctx.tourItem.fill(0);
  for (int step = 1; step <= tourPairs; ++step) {
    if (!reader.NextInt(ctx.tourMenu[step]) || !reader.NextInt(ctx.tourItem[step])) {
      return fault("quick-tour step " + std::to_string(step) + " needs a menu and an item");
    }
  }
  for (const MenuShape& shape : shapes) {
    // Checked before the numbers are used as indexes. An item count equal to kMenuItems is
    // allowed, but a menu number equal to kMenuCount is not.
    if (shape.menu < 0 || shape.menu >= kMenuCount || shape.itemCount < 0 ||
        shape.itemCount > kMenuItems) {
      return fault("menu " + std::to_string(shape.menu) + " with " +
                   std::to_string(shape.itemCount) + " items is out of range");
    }
    if (withHeaders) {
      for (int line = 1; line <= 3; ++line) {
        if (!reader.NextText(ctx.menuHeaderText[shape.menu][line])) {
          return fault("menu " + std::to_string(shape.menu) + " lacks header line " +
                       std::to_string(line));
        }
      }
    }
    ctx.menuItemCount[shape.menu] = shape.itemCount;
    for (int item = 1; item <= shape.itemCount; ++item) {
      int colour = 0;
      if (!reader.NextText(ctx.menuItemText[shape.menu][item]) || !reader.NextInt(colour)) {
        return fault("menu " + std::to_string(shape.menu) + " item " + std::to_string(item) +
                     " needs a text and a colour");
      }
      // The default colour is fixed here, so textFg must be set before loading; a later change
      // does not reach these items.
      ctx.menuItemColour[shape.menu][item] = colour == 0 ? ctx.config.textFg : colour;
    }
  }
  return Status::Ok();
}

}  // namespace vt
