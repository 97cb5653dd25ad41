// UNITFLD's progress line: "progressing" followed by a growing row of dots.
#include <string_view>

#include "common/checked.h"
#include "concentration/unitfld/unitfld.h"

namespace unitfld {
namespace {

constexpr std::string_view kWord = "progressing";
constexpr int32_t kFirstDotColumn = 13;

}  // namespace

void ShowProgressDots(int32_t& counter, int32_t modulus, std::string& line,
                      common::StageConsole& console) {
  line.resize(kProgressDotsWidth, ' ');
  if (modulus == 0) {
    line.assign(kProgressDotsWidth, ' ');
  } else {
    const int32_t r = counter % modulus;
    counter = common::CheckedAdd(counter, 1);
    if (r == 0) {
      line.assign(kProgressDotsWidth, ' ');
      line.replace(0, kWord.size(), kWord);
    }
    // Columns 13 to 12 + R; a negative R (negative counter or modulus) puts
    // no dot, a large one stops at the end of the line.
    for (int32_t column = kFirstDotColumn;
         column < kFirstDotColumn + r && column <= kProgressDotsWidth;
         ++column) {
      line[static_cast<size_t>(column - 1)] = '.';
    }
  }
  console.Record("+" + line);
}

}  // namespace unitfld
