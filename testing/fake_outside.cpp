// The fake outside program of the tests: logs its start and carries out the
// lines of the scenario file that name it (see testing/harness.h).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace {

constexpr char kLogFile[] = "FAKE.LOG";
constexpr char kScenarioFile[] = "FAKE.SCN";

std::string ProgramName(const char* argv0) {
  const std::string path = argv0 != nullptr ? argv0 : "";
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends this start to the log; returns the call number of this program.
int LogStart(const std::string& name, const std::string& tail) {
  {
    std::ofstream log(kLogFile, std::ios::binary | std::ios::app);
    log << name << '|' << tail << '\n';
  }
  std::ifstream log(kLogFile, std::ios::binary);
  int calls = 0;
  const std::string prefix = name + "|";
  for (std::string line; std::getline(log, line);) {
    if (line.rfind(prefix, 0) == 0) ++calls;
  }
  return calls;
}

// "\n", "\r", "\t" and "\\" in a scenario text stand for those characters.
std::string Unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n' || next == 'r' || next == 't' || next == '\\') {
        bytes += next == 'n'   ? '\n'
                 : next == 'r' ? '\r'
                 : next == 't' ? '\t'
                               : '\\';
        ++i;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

// Splits off the next blank-separated word; `rest` keeps what follows the
// one blank behind the word.
std::string_view NextWord(std::string_view& rest) {
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest =
      end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

// Carries out one scenario line; "exit" sets the exit code of this start.
void CarryOut(std::string_view action, std::string_view file,
              std::string_view text, std::string_view line, int& exit_code) {
  if (action == "create") {
    std::ofstream out(platform::NativePath(file),
                      std::ios::binary | std::ios::trunc);
    out << Unescape(text);
  } else if (action == "delete") {
    platform::DeleteFile(file);
  } else if (action == "say") {
    std::cout << Unescape(text) << '\n';
  } else if (action == "exit") {
    exit_code = std::atoi(std::string(file).c_str());
  } else {
    std::cerr << "FAKE: unknown scenario line: " << line << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
  const std::string tail = platform::CommandTail(argc, argv);
  const int call = LogStart(name, tail);

  int exit_code = 0;
  std::ifstream scenario(kScenarioFile, std::ios::binary);
  for (std::string text; std::getline(scenario, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string_view rest = text;
    const std::string_view program = NextWord(rest);
    const std::string_view when = NextWord(rest);
    const std::string_view action = NextWord(rest);
    const std::string_view file = NextWord(rest);
    if (program != name || file.empty()) continue;
    if (when != "*" && when != std::to_string(call)) continue;
    CarryOut(action, file, rest, text, exit_code);
  }
  return exit_code;
}
