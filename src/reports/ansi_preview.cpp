#include "reports/ansi_preview.h"

#include <cstdint>

#include "core/text.h"

namespace nv {

namespace {

// The pictures that code page 437 shows for the bytes 0-31 and 127.
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t kDelete = 0x2302;

constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

char16_t Character(unsigned char b) {
  if (b < 32) return kLow[b];
  if (b == 127) return kDelete;
  if (b >= 128) return kHigh[b - 128];
  return b;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A PC text attribute colour (0 black, 1 blue, 2 green, 4 red, bit 3 bright) as the number of an
// ANSI colour sequence; `base` is 30 for the foreground, 40 for the background.
int AnsiColour(int pc, int base) {
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return base + (pc >= 8 ? 60 : 0) + kOrder[pc & 7];
}

// The display code at the start of `rest`, as terminal text, and its length; 0 when none.
size_t DisplayCode(std::string_view rest, std::string& out) {
  if (rest.starts_with("@CLS@")) {
    out += "\x1b[2J\x1b[H";
    return 5;
  }
  if (rest.starts_with("@PAUSE@")) {
    out += "[pause]";
    return 7;
  }
  if (rest.size() >= 4 && rest[3] == '@' && HexDigit(rest[1]) >= 0 && HexDigit(rest[2]) >= 0) {
    out += "\x1b[" + std::to_string(AnsiColour(HexDigit(rest[2]), 30)) + ";" +
           std::to_string(AnsiColour(HexDigit(rest[1]), 40)) + "m";
    return 4;
  }
  return 0;
}

}  // namespace

std::string AnsiPreview(std::string_view bulletin) {
  std::string out;
  for (size_t i = 0; i < bulletin.size();) {
    const char c = bulletin[i];
    if (c == '@') {
      if (const size_t used = DisplayCode(bulletin.substr(i), out)) {
        i += used;
        continue;
      }
    }
    if (c == '\r' && i + 1 < bulletin.size() && bulletin[i + 1] == '\n') {
      ++i;  // the LF that follows ends the line
    } else if (c == '\n') {
      out += '\n';
      ++i;
    } else {
      PutUtf8(out, Character(static_cast<unsigned char>(c)));
      ++i;
    }
  }
  return out + "\x1b[0m";
}

}  // namespace nv
