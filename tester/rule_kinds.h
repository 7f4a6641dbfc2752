// RuleKind codes and what each kind keeps between weeks.
#pragma once

namespace vt {

inline constexpr int kVariableYield = 5;

// Exit kinds: they look at the open position, not at a data value.
inline bool IsExitKind(int kind) {
  return kind == 44 || kind == 51 || kind == 52 || kind == 131 || kind == 132;
}

inline bool IsKnownKind(int kind) {
  switch (kind) {
    case 44: case 51: case 52: case 131: case 132:
    case 72: case 73: case 91: case 121: case 122: case 142:
    case 171: case 172: case 173: case 174:
    case 181: case 182: case 183: case 184:
    case 191: case 192: case 193: case 194:
    case 201: case 202: case 203: case 204:
      return true;
    default:
      return false;
  }
}

// Kinds that keep a moving-average sum.
inline bool KeepsAverage(int kind) {
  return kind == 72 || kind == 73 || (kind >= 181 && kind <= 184);
}

// Kinds that keep a window high and/or low.
inline bool KeepsWindowExtreme(int kind) {
  return kind == 91 || kind == 121 || (kind >= 191 && kind <= 194);
}

// Kinds that look at a window of `length` weeks (and need it to hold at least one period).
inline bool NeedsWindow(int kind) {
  return KeepsAverage(kind) || KeepsWindowExtreme(kind) || kind == 122 || kind == 142 ||
         (kind >= 171 && kind <= 174);
}

}  // namespace vt
