// Menus as values: a program defines each of its menus as a Menu (title lines, items and a key
// table) and passes it to the menu engine (menu_engine.h), which draws it and returns the choice.
//
// The key table is the one place where a menu's keys are defined: its rows give both the key
// line the user sees and what each key does, so the two cannot drift apart. A row with an empty
// label acts without being shown (F10 on a first menu, for instance).
//
//   const Menu menu = {
//       .number = 2,
//       .title = "SELECTION OF TYPE OF TRADE",
//       .subtitle = "Select all trades or a subset",
//       .items = {{"All Trades"}, {"Closed Trades"}},
//       .keys = {{{key::kF1, "F1=Help", MenuKeyAction::kHelp},
//                 {key::kEsc, "ESC=Back Up 1 Menu", MenuKeyAction::kBack},
//                 {key::kF10, "", MenuKeyAction::kConfirmFirstMenu}}},
//   };
#pragma once

#include <string>
#include <vector>

namespace vt {

// The code-page-437 vertical bar between the labels of a key line.
inline constexpr const char* kKeySeparator = " \xB3 ";
inline constexpr const char* kWideKeySeparator = "  \xB3  ";

enum class MenuKeyAction {
  kBack,              // the menu returns MenuChoice::kBack
  kConfirmFirstMenu,  // "Are You Sure?"; on Y the menu returns MenuChoice::kFirstMenu
  kHelp,              // the help file's section of the menu's number; the menu is drawn again
  kReview,            // the program's review (its rules, F7); the menu is drawn again
};

// One row of a key table. code is a key code (KeyCode, platform/console.h): a key is known by
// the code of its last character, so capital D acts as F10 wherever F10 is in the table.
struct MenuKey {
  int code = 0;
  std::string label;  // shown in the key line; "" = not shown
  MenuKeyAction action = MenuKeyAction::kBack;
};

struct KeyTable {
  std::vector<MenuKey> keys;
  std::string separator = kKeySeparator;

  // The labels that are shown, in table order, joined by the separator.
  std::string Line() const;
  // The row of a key code; nullptr when the table has none.
  const MenuKey* Find(int code) const;
};

struct MenuItem {
  std::string text;  // at most 40 characters are drawn
  int colour = 0;    // foreground; 0 = the text colour of the configuration
  // Drawn in grey (colour 8) on the text background instead of the highlight colours while it is
  // the highlighted item: an item the user may reach but that does nothing here.
  bool dimmed = false;
};

struct Menu {
  int number = 1;               // names the menu in the tour script; F1 shows this help section
  std::string title;            // header line 1
  std::string subtitle;         // header line 2
  std::vector<MenuItem> items;  // items 1 .. n at [0 .. n − 1], at most 10
  KeyTable keys;                // header line 3 is keys.Line()
  // A line centred on row 2 each time the items are drawn (the builder's rule in progress);
  // "" leaves row 2 alone.
  std::string contextLine;

  int ItemCount() const { return static_cast<int>(items.size()); }
};

// What MenuSelect returns.
struct MenuChoice {
  enum class Kind {
    kItem,       // item 1 .. n was chosen (Enter, its digit, or the tour)
    kNothing,    // a key that selects nothing
    kBack,       // a key of action kBack (Esc)
    kFirstMenu,  // a confirmed kConfirmFirstMenu (F10): the program returns to its first menu
  };
  Kind kind = Kind::kNothing;
  int item = 0;  // with kItem

  bool IsItem() const { return kind == Kind::kItem; }
  bool Is(Kind k) const { return kind == k; }
  static MenuChoice Item(int item) { return {Kind::kItem, item}; }
  static MenuChoice Of(Kind k) { return {k, 0}; }
};

}  // namespace vt
