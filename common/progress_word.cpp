// The progress word of the long loops.
#include "common/progress_word.h"

#include <string_view>

#include "common/checked.h"

namespace common {
namespace {

constexpr std::string_view kWord = "progressing....";
static_assert(kWord.size() == kProgressWidth);

void WriteLine(const std::string& line, StageConsole& console) {
  console.Record("+" + line);
}

}  // namespace

void ShowProgressWord(int32_t& counter, int32_t progress_switch,
                      std::string& kept_line, StageConsole& console) {
  if (kept_line.size() != static_cast<size_t>(kProgressWidth)) {
    kept_line.assign(kProgressWidth, ' ');
  }
  if (progress_switch == 0) {
    kept_line.assign(kProgressWidth, ' ');
    WriteLine(kept_line, console);
    return;
  }
  const int32_t m = counter % 16;
  counter = CheckedAdd(counter, 1);
  if (m == 0) {
    kept_line.assign(kProgressWidth, ' ');
    return;
  }
  // A negative counter gives a negative m: nothing of the word is taken.
  if (m > 0) kept_line.replace(0, static_cast<size_t>(m), kWord.substr(0, m));
  WriteLine(kept_line, console);
}

void ProgressWord::Show(StageConsole& console) {
  ShowProgressWord(counter_, switch_, line_, console);
}

}  // namespace common
