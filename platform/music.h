// Music-macro strings as BASIC's PLAY takes them ("o4 L32 C L24 F"), turned into notes.
//
//   A .. G    a note, then optionally # or + (sharp) or - (flat), a length (1 .. 64) and dots
//   N n       note number n (1 .. 84; 0 is a rest), then optional dots
//   O n       octave 0 .. 6 (octave 3 starts at middle C; 4 is the default); < and > step it
//   L n       length of the following notes as 1/n of a whole note (default 4)
//   T n       tempo in quarter notes per minute, 32 .. 255 (default 120)
//   P n       pause of 1/n of a whole note (dots allowed)
//   MN ML MS MF MB   articulation and foreground/background: accepted, no effect on the notes
// Blanks and semicolons are ignored. A dot multiplies the length by 1.5 (two dots by 1.75).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct Note {
  double frequencyHz = 0;  // 0 for a pause
  double durationMs = 0;
};

struct MusicParse {
  std::vector<Note> notes;
  std::string error;  // empty when the whole string was understood
};

MusicParse ParseMusicMacro(std::string_view macro);

}  // namespace vt
