// The drivers' keyboard: the yes/no key and the discarded line of a pause.
#include <iostream>
#include <string>

#include "common/console.h"
#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace toolkit {

char ReadYesNoKey() {
  for (;;) {
    const char key = platform::ReadKeyOrExit();
    if (key == 'N' || key == 'Y' || key == 'n' || key == 'y') {
      std::cout << key << "\n";
      return key;
    }
  }
}

void ReadAndDiscardLine() {
  std::cout.flush();
  common::LineSource& input = common::StandardInput();
  std::string line;
  const bool read = input.ReadLine(line);
  // A terminal echoed the typed line end; piped answers were not echoed, so
  // the open prompt line is ended here, as the stage console ends it.
  if (!read || !input.IsTerminal()) std::cout << "\n";
  if (!read) {
    // The end of input: ends the driver exactly as a key read there does.
    platform::ReadKeyOrExit();
  }
}

}  // namespace toolkit
