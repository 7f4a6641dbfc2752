// vtkeyshow: shows the name of every key pressed, in a coloured frame, until Esc. A check of
// the terminal backend (keys, colours, code page 437) that needs nothing but the platform.
#include <cstdio>
#include <string>

#include "platform/key_decoder.h"
#include "platform/run_program.h"

namespace {

void DrawSides(vt::TextScreen& s) {
  s.SetColour(14, 0);
  for (int r = 4; r <= 19; ++r) {
    s.Put(r, 10, vt::Cell{0xB3, vt::MakeAttribute(14, 0)});
    s.Put(r, 69, vt::Cell{0xB3, vt::MakeAttribute(14, 0)});
  }
}

void DrawFrame(vt::TextScreen& s) {
  s.SetColour(11, 1);
  s.Locate(1, 1);
  s.Print(std::string(80, '\xc4'));
  s.Locate(1, 30);
  s.Print(" VANTREL KEY SHOW ");
  s.SetColour(14, 0);
  s.Locate(3, 10);
  s.Print("\xda" + std::string(58, '\xc4') + "\xbf");
  DrawSides(s);
  s.Locate(20, 10);
  s.Print("\xc0" + std::string(58, '\xc4') + "\xd9");
  s.SetColour(0, 7);
  s.Locate(25, 1);
  s.Print(" Press keys; Esc ends." + std::string(58, ' '));
}

std::string Codes(const std::string& key) {
  std::string out;
  for (unsigned char c : key) out += (out.empty() ? "" : ";") + std::to_string(c);
  return out;
}

}  // namespace

int main() {
  return vt::RunProgram([](vt::Console& console) {
    vt::TextScreen& s = console.Screen();
    DrawFrame(s);
    s.SetColour(7, 0);
    s.SetPrintArea(4, 19);
    for (;;) {
      std::string key = console.Keys().WaitKey();
      if (key == "\x1b") break;
      std::string name = vt::KeyName(key);
      s.Locate(s.CursorRow(), 12);
      s.SetColour(15, 0);
      s.Print("Key: " + vt::Utf8ToCp437(name));
      s.SetColour(7, 0);
      s.Print(" (" + Codes(key) + ")");
      s.NewLine();
      DrawSides(s);
    }
    s.ResetPrintArea();
    return 0;
  });
}
