// The menu of the package drivers: the option key and the retry question.
#pragma once

#include <string_view>
#include <vector>

namespace toolkit {

// A package's menu texts.
struct SelectionMenu {
  std::vector<std::string_view> items;  // the option lines, "0) Exit." last
  std::string_view prompt;              // written without line end
  std::string_view keys;                // accepted option keys, '0' among them
};

struct MenuChoice {
  char option = '0';
  bool retry_mode = false;  // the retry question answered Y or y
};

// Clears the screen, shows the menu and reads the option. "0" leaves an empty
// LOSE.AUX, clears the screen and ends the driver. Otherwise asks the retry
// question and, on a retry, writes the option into OPTION.AUX.
MenuChoice ShowSelectionMenu(const SelectionMenu& menu);

}  // namespace toolkit
