// The progress word of the long loops: "progressing...." growing by one
// character per call on an overwritten console line.
//
// With a counter starting at 0, successive calls show nothing, "p", "pr", ...,
// "progressing....", then nothing, then "p" over a blank rest of the line, and
// so on: the word starts again every 16 calls. Each shown line is the record
// "+" + 15 characters (the "+" overwrites the current line).
#pragma once

#include <cstdint>
#include <string>

#include "common/console.h"

namespace common {

// Length of the progress line and of the word "progressing....".
inline constexpr int kProgressWidth = 15;
// The switch value with which the stages start (any non-zero value is on).
inline constexpr int32_t kProgressOn = 6;

// One call of the progress routine. `kept_line` is the 15-character line kept
// from call to call (resized to 15 blanks when it has another length).
// progress_switch == 0: the line becomes 15 blanks and is written; `counter`
// is not changed. Otherwise m = counter mod 16 and counter advances by one
// (a counter at INT32_MAX is a run-time error); m == 0 blanks the line and
// writes nothing, else the first m characters of the line become those of
// "progressing...." and the line is written.
void ShowProgressWord(int32_t& counter, int32_t progress_switch,
                      std::string& kept_line, StageConsole& console);

// The progress routine with its state: counter 0, switch on, a blank line.
class ProgressWord {
 public:
  // ShowProgressWord with the current counter and switch.
  void Show(StageConsole& console);
  // Sets the switch; 0 makes the next Show write a blank line.
  void SetSwitch(int32_t progress_switch) { switch_ = progress_switch; }
  // Switches the word off and writes the blank line at once.
  void Clear(StageConsole& console) {
    switch_ = 0;
    Show(console);
  }
  int32_t counter() const { return counter_; }

 private:
  int32_t counter_ = 0;
  int32_t switch_ = kProgressOn;
  std::string line_ = std::string(kProgressWidth, ' ');
};

}  // namespace common
