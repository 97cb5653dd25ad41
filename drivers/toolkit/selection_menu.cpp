// The menu of the package drivers.
#include "drivers/toolkit/selection_menu.h"

#include <iostream>

#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace toolkit {
namespace {

// Keys outside `keys` are ignored without echo.
char ReadOptionKey(std::string_view keys) {
  for (;;) {
    const char key = platform::ReadKeyOrExit();
    if (keys.find(key) != std::string_view::npos) return key;
  }
}

}  // namespace

MenuChoice ShowSelectionMenu(const SelectionMenu& menu) {
  std::cout.flush();
  platform::ClearScreen();
  std::cout << "\n\n Selection of processing:\n\n";
  for (std::string_view item : menu.items) std::cout << item << "\n";
  std::cout << "\n\n" << menu.prompt;
  MenuChoice choice;
  choice.option = ReadOptionKey(menu.keys);
  std::cout << ' ' << choice.option << "\n";
  if (choice.option == '0') {
    CreateDriverFile("LOSE.AUX");
    std::cout.flush();
    platform::ClearScreen();
    EndDriver();
  }
  std::cout << "\n Are you retrying the processing? (Y/N): ";
  choice.retry_mode = IsYes(ReadYesNoKey());
  std::cout << "\n";
  if (choice.retry_mode) {
    CreateDriverFile("OPTION.AUX", std::string_view(&choice.option, 1));
  }
  return choice;
}

}  // namespace toolkit
