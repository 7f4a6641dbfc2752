// The builder's calls into the shared screen library, in the forms the dialogue and the
// catalogue use them: a menu shown and chosen from, prompts on row 24, the construction
// window, notices and the quick-tour waits.
#pragma once

#include <string>
#include <string_view>

#include "screen/menu.h"

namespace vt {

struct BuilderSession;

// Shows menu m: makes it the current menu with item 1 highlighted and draws the screen frame;
// the caller may then draw extra rows and the construction window before ChooseFromMenu draws
// the items (with the rule in progress above them) and runs the key loop.
void BeginMenu(BuilderSession& session, int menu);
MenuChoice ChooseFromMenu(BuilderSession& session);
// Rewrites a menu's subtitle and an item text.
void SetMenuSubtitle(BuilderSession& session, int menu, std::string_view text);
void SetMenuItem(BuilderSession& session, int menu, int item, std::string_view text);
// Sets up the menu engine for the builder's menus: help file, review, tour narration.
void SetUpBuilderMenus(BuilderSession& session, const std::string& helpFile);

void PrintScreenRow(BuilderSession& session, std::string_view text, int row, int align);
void ClearScreenRows(BuilderSession& session, int first, int last);
// Row 24 cleared and the text printed from column 1; WriteAtCursor continues after it.
void WriteRow24(BuilderSession& session, std::string_view text);
void WriteAtCursor(BuilderSession& session, std::string_view text);
void ConstructionWindow(BuilderSession& session, std::string_view text);

// A numeric prompt: the text on row 24, InputNumber two columns after it. False on Esc. In the
// quick tour the answer is tourAnswer.
bool AskNumber(BuilderSession& session, std::string_view prompt, double low, double high,
               double& value, double tourAnswer = 1);
// A letter prompt: row 24 cleared, the question printed with each letter written [X] printed
// blinking, then ChooseKey on keys. Returns 1 .. k, or 0 on Esc; in the quick tour tourAnswer.
int AskLetter(BuilderSession& session, std::string_view question, std::string_view keys,
              int tourAnswer = 1);

void Notice(BuilderSession& session, std::string_view text);
void RemoveNotice(BuilderSession& session);
// "Hit any key to continue" at a position.
void PauseForKey(BuilderSession& session, int row, int column);
bool AreYouSure(BuilderSession& session);
// Waits for a key (the screen is presented first).
std::string ReadKey(BuilderSession& session);
// A quick-tour wait: one key; F10 (or D) ends the program at once.
void TourWait(BuilderSession& session);
// F7 review of the system in memory or of the listed system of the files.
void ReviewCurrentRules(BuilderSession& session);

}  // namespace vt
