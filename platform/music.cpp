/*
 * Reads a music macro command by command and appends a frequency and a duration for each note or
 * rest. Octave, length and tempo are running settings that hold until another command changes
 * them, so the order of commands matters. The Reader supplies upper-cased characters, numbers and
 * dots, and the first fault stops the parse with a message while the notes before it stay in the
 * result.
 */
#include "platform/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vt {
namespace {

struct Reader {
  std::string_view text;
  size_t pos = 0;
  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const {
    // The '\0' at the end matches no command, sign or dot, so callers can look ahead without
    // testing for the end.
    return AtEnd() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
  }
  // A number at the reader, or -1 when none follows.
  int Number() {
    if (AtEnd() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
    int n = 0;
    // Reading stops once the value reaches 100000, which prevents overflow and is still far above
    // the limits the commands accept.
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[pos])) && n < 100000)
      n = n * 10 + (text[pos++] - '0');
    return n;
  }
  double Dots() {
    // Each dot adds half of what the one before added: two dots give 1 + 0.5 + 0.25 = 1.75.
    double factor = 1, add = 0.5;
    while (Peek() == '.') ++pos, factor += add, add /= 2;
    return factor;
  }
};

// Semitone of C D E F G A B within the octave.
constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

double Frequency(int noteIndex) {  // 0 = C of octave 0; A of octave 3 is 440 Hz
  return 440.0 * std::pow(2.0, (noteIndex - 45) / 12.0);
}

}  // namespace

MusicParse ParseMusicMacro(std::string_view macro) {
  MusicParse out;
  Reader r{macro};
  int octave = 4, length = 4, tempo = 120;
  // Computed at each use, so a tempo change affects the notes after it. At tempo 120 a whole note
  // lasts 2000 ms and a quarter 500 ms.
  auto wholeMs = [&] { return 4 * 60000.0 / tempo; };
  auto fail = [&](const std::string& what) {
    out.error = what + " at character " + std::to_string(r.pos + 1);
    return out;
  };
  while (!r.AtEnd()) {
    char c = r.Peek();
    ++r.pos;
    if (c == ' ' || c == ';') continue;
    if (c >= 'A' && c <= 'G') {
      // A in octave 3 is 3 * 12 + 9 = 45, the 440 Hz reference. A sharp on B simply runs on into
      // the C of the next octave.
      int index = octave * 12 + kSemitone[c - 'A'];
      if (r.Peek() == '#' || r.Peek() == '+')
        ++index, ++r.pos;
      else if (r.Peek() == '-')
        --index, ++r.pos;
      int n = r.Number();
      if (n == 0 || n > 64) return fail("note length out of range");
      double ms = wholeMs() / (n > 0 ? n : length) * r.Dots();
      out.notes.push_back({Frequency(index), ms});
    } else if (c == 'N') {
      int n = r.Number();
      if (n < 0 || n > 84) return fail("note number missing or out of range");
      double ms = wholeMs() / length * r.Dots();
      // Note numbers start at 1 while the index starts at 0, which leaves 0 free to mean a rest.
      out.notes.push_back({n == 0 ? 0.0 : Frequency(n - 1), ms});
    } else if (c == 'O') {
      int n = r.Number();
      if (n < 0 || n > 6) return fail("octave missing or out of range");
      octave = n;
    } else if (c == '<' || c == '>') {
      octave = c == '<' ? std::max(0, octave - 1) : std::min(6, octave + 1);
    } else if (c == 'L') {
      int n = r.Number();
      if (n < 1 || n > 64) return fail("length missing or out of range");
      length = n;
    } else if (c == 'T') {
      int n = r.Number();
      if (n < 32 || n > 255) return fail("tempo missing or out of range");
      tempo = n;
    } else if (c == 'P') {
      int n = r.Number();
      if (n < 1 || n > 64) return fail("pause length missing or out of range");
      out.notes.push_back({0.0, wholeMs() / n * r.Dots()});
    } else if (c == 'M') {
      char m = r.Peek();
      if (m != 'N' && m != 'L' && m != 'S' && m != 'F' && m != 'B')
        return fail("unknown M command");
      ++r.pos;
    } else {
      // Steps back over the character already consumed, so that the message points at the unknown
      // command itself.
      --r.pos;
      return fail(std::string("unknown command \"") + c + "\"");
    }
  }
  return out;
}

}  // namespace vt
