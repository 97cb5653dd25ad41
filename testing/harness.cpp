// The temporary working directory of a test and the built programs' paths.
#include "testing/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/platform.h"

namespace harness {
namespace fs = std::filesystem;

// Supplies the tests with a throwaway directory and the means to fill, inspect and link programs
// into it. The names given to WorkDir methods pass through PathOf, which turns a DOS name into a
// path below path_, the one piece of state set by the constructor and removed with the object.
// Setup steps such as writing and linking throw when they fail, while queries and removals swallow
// errors and report absence or emptiness. Fakes are links to the one FAKE program, steered by
// FAKE.SCN and read back through FAKE.LOG.
std::string BinDir() { return SUITE_BIN_DIR; }

std::string BuiltProgram(std::string_view name) {
  return BinDir() + "/" + std::string(name);
}

WorkDir::WorkDir() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the directory would be made directly under the
  // root.
  std::string base = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  std::string templ = base + "/suite-work-XXXXXX";
  // mkdtemp replaces the six X in place, so templ holds the real path only after the call.
  if (mkdtemp(templ.data()) == nullptr) {
    throw std::runtime_error("cannot create a working directory under " + base);
  }
  path_ = templ;
}

CurrentWorkDir::CurrentWorkDir() : previous_(fs::current_path().string()) {
  fs::current_path(path());
}

// Runs before the base destructor, so the process has left the directory by the time it is
// removed; the error code keeps a vanished previous directory from throwing here.
CurrentWorkDir::~CurrentWorkDir() {
  std::error_code error;
  fs::current_path(previous_, error);
}

WorkDir::~WorkDir() {
  std::error_code error;
  // Directories a test made unreadable or unwritable are opened up first.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // Links are skipped because a permission change would follow them to their target. The owner
    // bits are added before the increment that descends, so a directory of mode 0500 becomes 0700
    // and can be emptied.
    if (it->is_directory(error) && !it->is_symlink(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      error);
    }
  }
  fs::remove_all(path_, error);
}

std::string WorkDir::PathOf(std::string_view name) const {
  return path_ + "/" + platform::NativePath(name);
}

void WorkDir::Write(std::string_view name, std::string_view bytes) const {
  const fs::path file = PathOf(name);
  // Ignored on purpose: a parent that could not be made shows up as a failed stream below.
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes, so the check that follows also sees an error of the last buffered bytes.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string WorkDir::Read(std::string_view name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  // A missing file and an empty one both give ""; Exists tells them apart.
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WorkDir::Exists(std::string_view name) const {
  std::error_code error;
  // Looks at the link itself, so a link whose target is gone still exists.
  return fs::exists(fs::symlink_status(PathOf(name), error));
}

void WorkDir::Remove(std::string_view name) const {
  std::error_code error;
  fs::remove_all(PathOf(name), error);
}

void WorkDir::MakeDir(std::string_view name) const {
  std::error_code error;
  fs::create_directories(PathOf(name), error);
  if (error)
    throw std::runtime_error("cannot create directory " + PathOf(name));
}

std::vector<std::string> WorkDir::List() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(path_, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WorkDir::LinkProgram(std::string_view name,
                          std::string_view target) const {
  const std::string program = BuiltProgram(target.empty() ? name : target);
  const std::string link = PathOf(name);
  std::error_code error;
  // create_symlink fails on a name already taken, so an earlier link is replaced by removing it
  // first.
  fs::remove(link, error);
  // The target must be absolute, since a relative one would be resolved from the directory of the
  // link.
  fs::create_symlink(fs::absolute(program), link, error);
  if (error) throw std::runtime_error("cannot link " + link);
}

void WorkDir::InstallFakes(const std::vector<std::string>& names) const {
  for (const std::string& name : names) LinkProgram(name, "FAKE");
}

void WorkDir::SetScenario(std::string_view text) const {
  Write("FAKE.SCN", text);
}

std::vector<std::string> WorkDir::FakeLog() const {
  std::vector<std::string> lines;
  std::istringstream log(Read("FAKE.LOG"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CrLfRecords(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

size_t CountOf(std::string_view text, std::string_view part) {
  // find matches an empty part at every position and the step would be 0, so the loop would not
  // end.
  if (part.empty()) return 0;
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace harness
