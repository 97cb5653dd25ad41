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
  std::string line;
  if (!common::StandardInput().ReadLine(line)) {
    // The end of input: ends the driver exactly as a key read there does.
    platform::ReadKeyOrExit();
  }
}

}  // namespace toolkit
