// The text screen: ANSI sequences on a terminal, plain lines otherwise; the
// graphics adapter query.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The sixteen colours in their old order (black, blue, green, cyan, red,
// magenta, brown, light grey) as ANSI colour numbers 0..7.
constexpr int kAnsiOfColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Terminal output only; nothing when standard output is no terminal.
void Emit(std::string_view sequence) {
  if (!StdoutIsTerminal()) return;
  // Text waiting in std::cout must go out first, or the sequence could overtake it.
  std::cout.flush();
  std::fwrite(sequence.data(), 1, sequence.size(), stdout);
  std::fflush(stdout);
}

// The C++ remainder keeps the sign of the dividend, so a negative index needs the second step:
// Wrap(-1, 16) is (-1 + 16) % 16 = 15.
int Wrap(int value, int modulus) {
  return ((value % modulus) + modulus) % modulus;
}

// UTF-8 of code page 437, characters 128 to 255.
constexpr const char* kUpperHalf[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è",     "ï", "î",
    "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù",     "ÿ", "Ö",
    "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ",     "Ñ", "ª",
    "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒",     "▓", "│",
    "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛",     "┐", "└",
    "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",     "╠", "═",
    "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪",     "┘", "┌",
    "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ",     "µ", "τ",
    "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±", "≥",     "≤", "⌠",
    "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0"};

}  // namespace

namespace internal {

// Background 1 and text 30 give ESC[0;44;93;5m: the background is 40 + 4, 30 & 15 = 14 selects the
// bright base 90, 30 % 8 = 6 adds 3, and 30 >= 16 adds the blink. The leading 0 clears earlier
// attributes, so a former blink does not linger.
std::string ColourSequence(int background, int text) {
  const int back = Wrap(background, 16);
  const int fore = Wrap(text, 32);
  std::string sequence = "\x1b[0;";
  sequence += std::to_string((back < 8 ? 40 : 100) + kAnsiOfColour[back % 8]);
  sequence += ';';
  sequence +=
      std::to_string(((fore & 15) < 8 ? 30 : 90) + kAnsiOfColour[fore % 8]);
  if (fore >= 16) sequence += ";5";
  sequence += 'm';
  return sequence;
}

}  // namespace internal

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

void ClearScreen() { Emit("\x1b[2J\x1b[H"); }

// Without a terminal the row and column have no effect, so the order of the calls decides the
// order of the lines.
void WriteAt(int row, int column, std::string_view text) {
  std::cout.flush();
  if (StdoutIsTerminal()) {
    std::string sequence =
        "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    std::fwrite(sequence.data(), 1, sequence.size(), stdout);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

void SetColours(int background, int text) {
  Emit(internal::ColourSequence(background, text));
}

// The colours are reset before clearing, since many terminals fill a cleared screen with the
// current background.
void RestoreTextMode() { Emit("\x1b[0m\x1b[2J\x1b[H"); }

void CursorOff() {
  if (!StdoutIsTerminal()) return;
  // Noted before the sequence goes out, so that a signal arriving in between still brings the
  // cursor back.
  internal::NoteCursorHidden(true);
  Emit("\x1b[?25l");
}

void CursorOn() {
  if (!StdoutIsTerminal()) return;
  Emit("\x1b[?25h");
  // Cleared only after the cursor is shown; a signal in between merely shows it twice.
  internal::NoteCursorHidden(false);
}

std::string Cp437ToUtf8(unsigned char c) {
  if (c < 128) return std::string(1, static_cast<char>(c));
  // Character 186 reads entry 58, the double vertical line.
  return kUpperHalf[c - 128];
}

GraphicsAdapter InstalledGraphicsAdapter() { return GraphicsAdapter::kOther; }

}  // namespace platform
