/*
 * Plays terminal output back into a grid of cells and a list of decoded pictures. ReplayTerminal
 * makes one pass over the bytes with a pen and a cursor, which escape sequences change and later
 * text and pictures use. Sixel bodies go through DecodeSixel, kitty and iTerm2 ones through the
 * PNG decoder. Text colours become VGA indexes as they are read; pictures stay RGB until
 * VgaIndexes or VgaPicture maps them. A CSI sequence or picture string without its end stops the
 * replay.
 */
#include "platform/terminal_replay.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/framebuffer.h"
#include "text/utf8.h"

namespace vt {
namespace {

// The VGA colour nearest to an RGB colour.
uint8_t NearestVga(int r, int g, int b) {
  // The start value lies above the largest distance between 8-bit colours, 3 * 255 * 255 = 195075.
  // A tie goes to the lower index.
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = VgaPalette()[static_cast<size_t>(i)];
    const int d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return static_cast<uint8_t>(best);
}

// ANSI 3 (binary 011) becomes DOS 6 (110). Callers pass 0 to 7 and add 8 themselves for the bright
// half.
int AnsiToDos(int ansi) {
  return DosToAnsiColour(ansi);  // the swap of bits 0 and 2 is its own inverse
}

struct Pen {
  int fg = -1, bg = -1;  // -1: the terminal's own (white on black)
  bool bold = false, faint = false, reverse = false, blink = false;
  TermCell Cell(char32_t ch) const {
    uint8_t f = static_cast<uint8_t>(fg < 0 ? 7 : fg), b = static_cast<uint8_t>(bg < 0 ? 0 : bg);
    // Bold and faint change only the default foreground, and faint wins when both are set. The
    // swap comes after the defaults are filled in, so a plain reversed pen gives 0 on 7.
    if (fg < 0 && bold) f = 15;
    if (fg < 0 && faint) f = 8;
    if (reverse) std::swap(f, b);
    return TermCell{ch, f, b, blink};
  }
};

void ApplySgr(const std::vector<int>& params, Pen& pen) {
  for (size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      pen = Pen{};
    } else if (p == 1) {
      pen.bold = true;
    } else if (p == 2) {
      pen.faint = true;
    } else if (p == 5) {
      pen.blink = true;
    } else if (p == 7) {
      pen.reverse = true;
    } else if (p >= 30 && p <= 37) {
      pen.fg = AnsiToDos(p - 30);
    } else if (p >= 90 && p <= 97) {
      pen.fg = AnsiToDos(p - 90) + 8;
    } else if (p >= 40 && p <= 47) {
      pen.bg = AnsiToDos(p - 40);
    } else if (p >= 100 && p <= 107) {
      pen.bg = AnsiToDos(p - 100) + 8;
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      const uint8_t c = NearestVga(params[i + 2], params[i + 3], params[i + 4]);
      (p == 38 ? pen.fg : pen.bg) = c;
      // Leaves i on the blue component, which the loop's ++i then passes; otherwise a component of
      // 5 would be read as blink.
      i += 4;
    }
  }
}

// The value of a key ("i", "a") in the keys of a kitty graphics command ("a=T,i=3,...").
std::string KittyKey(std::string_view keys, std::string_view key) {
  size_t at = 0;
  while (at <= keys.size()) {
    // After the last comma, npos is cut to the size and end + 1 ends the loop. In "a=T,i=3" the
    // key "i" gives "3"; a missing key gives an empty string.
    const size_t end = std::min(keys.find(',', at), keys.size());
    const std::string_view item = keys.substr(at, end - at);
    if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=')
      return std::string(item.substr(key.size() + 1));
    at = end + 1;
  }
  return "";
}

}  // namespace

std::vector<uint8_t> VgaIndexes(const PlacedPicture& picture) {
  std::vector<uint8_t> out(picture.rgb.size() / 3);
  std::map<uint32_t, uint8_t> known;  // a picture has few colours
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t r = picture.rgb[i * 3], g = picture.rgb[i * 3 + 1], b = picture.rgb[i * 3 + 2];
    const uint32_t key = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    auto it = known.find(key);
    if (it == known.end()) it = known.emplace(key, NearestVga(r, g, b)).first;
    out[i] = it->second;
  }
  return out;
}

// Steps through the indexes with the picture's own width as row length, so rgb must hold three
// bytes for each of its pixels, as DecodeSixel leaves it.
Framebuffer VgaPicture(int mode, const PlacedPicture& picture) {
  Framebuffer out(mode, picture.width, picture.height);
  const std::vector<uint8_t> indexes = VgaIndexes(picture);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x)
      out.PutPixel(x, y, indexes[static_cast<size_t>(y) * picture.width + x]);
  return out;
}

PlacedPicture DecodeSixel(std::string_view data) {
  PlacedPicture p;
  size_t i = data.find('q');
  if (i == std::string_view::npos) return p;
  ++i;
  // Reads the digits at i and gives 0 when there are none. The cap keeps n * 10 within an int
  // however long the run is.
  auto number = [&]() {
    int n = 0;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9')
      n = std::min(n * 10 + (data[i++] - '0'), 1 << 20);
    return n;
  };
  std::array<Rgb, 256> palette{};
  for (int c = 0; c < 16; ++c)
    palette[static_cast<size_t>(c)] = VgaPalette()[static_cast<size_t>(c)];
  int colour = 0, x = 0, band = 0;
  // Row by row, each as long as the picture reaches on it (vectors grow by doubling).
  std::vector<std::vector<std::array<uint8_t, 3>>> pixels;
  auto set = [&](int px, int py) {
    if (px >= 4096 || py >= 4096) return;
    if (py >= static_cast<int>(pixels.size())) pixels.resize(static_cast<size_t>(py) + 1);
    auto& row = pixels[static_cast<size_t>(py)];
    if (px >= static_cast<int>(row.size())) row.resize(static_cast<size_t>(px) + 1, {0, 0, 0});
    // The colour is copied when painting, so redefining the register later leaves earlier pixels
    // as they were.
    const Rgb& c = palette[static_cast<size_t>(colour & 0xFF)];
    row[static_cast<size_t>(px)] = {c.r, c.g, c.b};
  };
  auto paint = [&](char sixel, int count) {
    // Six pixels stacked downwards, lowest bit on top: 'A' is 65 - 63 = 2, which in band 1 sets
    // row 1 * 6 + 1 = 7. Clear bits keep what another colour drew there, while x still advances.
    const int bits = sixel - 63;
    for (int n = 0; n < count; ++n, ++x)
      for (int b = 0; b < 6; ++b)
        if (bits & (1 << b)) set(x, band * 6 + b);
  };
  while (i < data.size()) {
    const char ch = data[i];
    if (ch == '\x1b') break;
    if (ch == '"') {
      ++i;
      // Passes over the two aspect numbers and their separators: 1;1;10;7 declares 10 by 7 pixels.
      // Only the first accepted size counts.
      number(), ++i, number(), ++i;
      const int w = number();
      if (i < data.size() && data[i] == ';') ++i;
      const int h = number();
      if (w > 0 && h > 0 && w <= 4096 && h <= 4096 && p.width == 0) p.width = w, p.height = h;
    } else if (ch == '#') {
      ++i;
      colour = number() & 0xFF;
      if (i < data.size() && data[i] == ';') {
        ++i;
        const int system = number();
        // The three components are consumed for every colour system, but only system 2, RGB in
        // percent, changes the register. 67 percent gives (67 * 255 + 50) / 100 = 171.
        std::array<int, 3> v{};
        for (int& c : v) {
          if (i < data.size() && data[i] == ';') ++i;
          c = number();
        }
        if (system == 2)
          palette[static_cast<size_t>(colour)] = Rgb{static_cast<uint8_t>((v[0] * 255 + 50) / 100),
                                                     static_cast<uint8_t>((v[1] * 255 + 50) / 100),
                                                     static_cast<uint8_t>((v[2] * 255 + 50) / 100)};
      }
    } else if (ch == '!') {
      ++i;
      const int count = number();
      if (i < data.size() && data[i] >= 63 && data[i] <= 126)
        paint(data[i++], std::min(count, 4096));
    } else if (ch == '$') {
      x = 0, ++i;
    } else if (ch == '-') {
      x = 0, ++band, ++i;
    } else if (ch >= 63 && ch <= 126) {
      paint(ch, 1), ++i;
    } else {
      ++i;
    }
  }
  // Pixels beyond the declared size enlarge it. Width must be final before the rows are flattened,
  // as it is the stride; unpainted pixels stay black.
  p.height = std::max(p.height, static_cast<int>(pixels.size()));
  for (const auto& row : pixels) p.width = std::max(p.width, static_cast<int>(row.size()));
  p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
  for (size_t y = 0; y < pixels.size(); ++y)
    for (size_t x = 0; x < pixels[y].size(); ++x)
      std::copy_n(pixels[y][x].begin(), 3,
                  p.rgb.begin() + static_cast<std::ptrdiff_t>((y * p.width + x) * 3));
  return p;
}

// Columns and rows must be at least 1: std::clamp needs its lower bound not above the upper, and
// text is written at the cursor's cell.
ShownTerminal ReplayTerminal(std::string_view bytes, int columns, int rows) {
  ShownTerminal shown;
  Frame& f = shown.cells;
  f.columns = columns, f.rows = rows;
  f.cells.assign(static_cast<size_t>(columns * rows), TermCell{});
  std::map<int, PlacedPicture> kitty;  // by image id
  std::string kittyData, kittyKeys;
  Pen pen;
  int row = 1, column = 1;
  auto place = [&](PlacedPicture p) {
    p.row = row, p.column = column;
    return p;
  };
  size_t i = 0;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      bool privateMode = j < bytes.size() && bytes[j] == '?';
      if (privateMode) ++j;
      // One 0 to start with, so params[0] exists even for a bare ESC [ H, which then means row 1.
      std::vector<int> params(1, 0);
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
        if (bytes[j] == ';')
          params.push_back(0);
        else
          params.back() = std::min(params.back() * 10 + (bytes[j] - '0'), 1 << 20);
        ++j;
      }
      if (j >= bytes.size()) break;
      const char final = bytes[j];
      if (!privateMode && final == 'H') {
        row = std::clamp(params[0] == 0 ? 1 : params[0], 1, rows);
        column = std::clamp(params.size() > 1 && params[1] > 0 ? params[1] : 1, 1, columns);
      } else if (!privateMode && final == 'J' && params[0] == 2) {
        // The blanks take the pen's current colours and the cursor stays. Kitty pictures remain
        // too: they sit in their own map until an a=d command removes them.
        std::fill(f.cells.begin(), f.cells.end(), pen.Cell(U' '));
        shown.pictures.clear();
      } else if (!privateMode && final == 'm') {
        ApplySgr(params, pen);
      } else if (privateMode && final == 'h' && params[0] == 25) {
        f.cursorVisible = true;
      } else if (privateMode && final == 'l' && params[0] == 25) {
        f.cursorVisible = false;
      }
      i = j + 1;
      continue;
    }
    if (ch == '\x1b' && i + 1 < bytes.size() && (bytes[i + 1] == 'P' || bytes[i + 1] == '_')) {
      const size_t end = bytes.find("\x1b\\", i);
      if (end == std::string_view::npos) break;
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (bytes[i + 1] == 'P') {
        shown.pictures.push_back(place(DecodeSixel(body)));
      } else if (!body.empty() && body[0] == 'G') {
        const size_t semicolon = body.find(';');
        const std::string_view keys = body.substr(
            1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - 1);
        if (KittyKey(keys, "a") == "d") {
          if (KittyKey(keys, "d") == "A") kitty.clear();
          if (KittyKey(keys, "d") == "I") kitty.erase(std::atoi(KittyKey(keys, "i").c_str()));
        } else if (semicolon != std::string_view::npos) {
          // No data yet means a first chunk. Its keys are kept because the id is looked up only
          // after the last chunk, which may carry just m=0.
          if (kittyData.empty()) kittyKeys = std::string(keys);
          kittyData += body.substr(semicolon + 1);
          // With m=1 more chunks follow. Otherwise the base64 is complete, and the picture takes
          // the cursor's position at this moment; one that does not decode is dropped.
          if (KittyKey(keys, "m") != "1") {
            PlacedPicture p = place({});
            if (DecodePng(DecodeBase64(kittyData), &p))
              kitty[std::atoi(KittyKey(kittyKeys, "i").c_str())] = std::move(p);
            kittyData.clear();
          }
        }
      }
      i = end + 2;
      continue;
    }
    if (ch == '\x1b' && bytes.substr(i, 7) == "\x1b]1337;") {
      const size_t end = bytes.find('\x07', i);
      if (end == std::string_view::npos) break;
      const std::string_view command = bytes.substr(i, end - i);
      const size_t colon = command.find(':');
      PlacedPicture p = place({});
      if (colon != std::string_view::npos && DecodePng(DecodeBase64(command.substr(colon + 1)), &p))
        shown.pictures.push_back(std::move(p));
      i = end + 1;
      continue;
    }
    if (ch == '\x1b' || ch == '\a' || ch == '\r' || ch == '\n') {
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8(bytes.substr(i));
    // At least one byte is consumed, so a step of length 0 cannot stall the loop.
    i += std::max<size_t>(step.length, 1);
    f.cells[static_cast<size_t>((row - 1) * columns + column - 1)] =
        pen.Cell(step.valid ? step.codePoint : U'?');
    if (column < columns) ++column;  // no wrap: the last column is written over
  }
  // The map runs by ascending id, and these follow the sixel and iTerm2 pictures whenever they
  // arrived.
  for (auto& [id, picture] : kitty) shown.pictures.push_back(std::move(picture));
  f.cursorRow = row, f.cursorColumn = column;
  return shown;
}

}  // namespace vt
