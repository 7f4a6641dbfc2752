// The builder's calls into the shared screen library, in the forms the dialogue and the
// catalogue use them: a menu shown and chosen from, prompts on row 24, the construction
// window, notices and the quick-tour waits. They are handed the screen alone (BuilderScreen):
// what they show and what the user answered is passed in and returned.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "screen/menu.h"
#include "screen/menu_engine.h"
#include "screen/screen_context.h"

namespace vt {

// The screen the builder draws on and asks through; in the quick tour (started with "D") the
// prompts answer for the user.
struct BuilderScreen {
  ScreenContext& ctx;
  bool tour = false;
};

// Shows a menu: draws the screen frame; the caller may then draw extra rows and the
// construction window before ChooseFromMenu draws the items (item 1 highlighted) and runs the
// key loop.
void BeginMenu(BuilderScreen& screen, const MenuProgram& program, const Menu& menu);
MenuChoice ChooseFromMenu(BuilderScreen& screen, const MenuProgram& program, const Menu& menu);
// The menu engine's set-up for the builder's menus: help file, review (F7), tour narration.
MenuProgram BuilderMenuProgram(const std::string& helpFile, std::function<void()> review);

void PrintScreenRow(BuilderScreen& screen, std::string_view text, int row, int align);
void ClearScreenRows(BuilderScreen& screen, int first, int last);
// Row 24 cleared and the text printed from column 1; WriteAtCursor continues after it.
void WriteRow24(BuilderScreen& screen, std::string_view text);
void WriteAtCursor(BuilderScreen& screen, std::string_view text);
void ConstructionWindow(BuilderScreen& screen, std::string_view text);

// A numeric prompt: the text on row 24, InputNumber two columns after it. False on Esc. In the
// quick tour the answer is tourAnswer.
bool AskNumber(BuilderScreen& screen, std::string_view prompt, double low, double high,
               double& value, double tourAnswer = 1);
// A letter prompt: row 24 cleared, the question printed with each letter written [X] printed
// blinking, then ChooseKey on keys. Returns 1 .. k, or 0 on Esc; in the quick tour tourAnswer.
int AskLetter(BuilderScreen& screen, std::string_view question, std::string_view keys,
              int tourAnswer = 1);

void Notice(BuilderScreen& screen, std::string_view text);
void RemoveNotice(BuilderScreen& screen);
// "Hit any key to continue" at a position.
void PauseForKey(BuilderScreen& screen, int row, int column);
bool AreYouSure(BuilderScreen& screen);
// Waits for a key (the screen is presented first).
std::string ReadKey(BuilderScreen& screen);
// A quick-tour wait: one key; F10 (or D) ends the program at once.
void TourWait(BuilderScreen& screen);

}  // namespace vt
