// DOS wildcard matching, directory listing and the packed date-time.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

char Fold(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// One part of an 8.3 name (the name or the extension) against its pattern:
// '*' matches any run, '?' one character or nothing at the end of the part.
bool MatchPart(std::string_view pattern, std::string_view part) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (n < part.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || Fold(pattern[p]) == Fold(part[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

// Name and extension, split at the last dot (no dot: no extension).
std::pair<std::string_view, std::string_view> SplitExtension(
    std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// Directory and file pattern of a Linux path ("DOC/*.BAY" -> "DOC", "*.BAY").
std::pair<std::string, std::string> SplitDirectory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  if (slash == 0) return {"/", path.substr(1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  if (directory == "/") return "/" + name;
  return directory + "/" + name;
}

// Names in the directory matching the pattern, "." and ".." left out.
std::vector<std::string> MatchingNames(const std::string& directory,
                                       const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesWildcard(pattern, name)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const auto [pattern_name, pattern_extension] = SplitExtension(pattern);
  const auto [name_name, name_extension] = SplitExtension(name);
  return MatchPart(pattern_name, name_name) &&
         MatchPart(pattern_extension, name_extension);
}

std::vector<DirEntry> ListDirectory(std::string_view dos_pattern) {
  std::vector<DirEntry> entries;
  if (dos_pattern.find('\0') != std::string_view::npos) return entries;
  const auto [directory, pattern] = SplitDirectory(NativePath(dos_pattern));
  for (const std::string& name : MatchingNames(directory, pattern)) {
    const std::string path = JoinPath(directory, name);
    struct stat status {};
    // A dangling link is still an entry: its own times, no size.
    if (stat(path.c_str(), &status) != 0 && lstat(path.c_str(), &status) != 0) {
      continue;
    }
    DirEntry entry;
    entry.name = name;
    entry.size = S_ISREG(status.st_mode) ? status.st_size : 0;
    entry.packed_time = PackDosDateTime(status.st_mtime);
    entries.push_back(std::move(entry));
  }
  return entries;
}

int32_t PackDosDateTime(std::time_t t) {
  constexpr uint32_t kEarliest = (1u << 21) | (1u << 16);  // 1980-01-01 00:00
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return kEarliest;
  int year = local.tm_year + 1900;
  if (year < 1980) return kEarliest;
  if (year > 1980 + 127) {  // beyond the seven year bits: the last moment
    year = 1980 + 127;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
  }
  const uint32_t packed = (static_cast<uint32_t>(year - 1980) << 25) |
                          (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
                          (static_cast<uint32_t>(local.tm_mday) << 16) |
                          (static_cast<uint32_t>(local.tm_hour) << 11) |
                          (static_cast<uint32_t>(local.tm_min) << 5) |
                          static_cast<uint32_t>(local.tm_sec / 2);
  // Years from 2044 set bit 31: the value is negative, as the original's.
  return static_cast<int32_t>(packed);
}

namespace internal {

bool HasWildcard(std::string_view dos_name) {
  return dos_name.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> MatchingFiles(std::string_view dos_spec) {
  std::vector<std::string> files;
  if (dos_spec.empty() || dos_spec.find('\0') != std::string_view::npos) {
    return files;
  }
  const std::string path = NativePath(dos_spec);
  if (!HasWildcard(dos_spec)) {
    if (IsRegularFile(path)) files.push_back(path);
    return files;
  }
  const auto [directory, pattern] = SplitDirectory(path);
  for (const std::string& name : MatchingNames(directory, pattern)) {
    std::string file = JoinPath(directory, name);
    if (IsRegularFile(file)) files.push_back(std::move(file));
  }
  return files;
}

}  // namespace internal
}  // namespace platform
