// File tests, deletion and renaming by DOS names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace platform {
namespace {

// A name the file system can be asked about: not empty, no NUL inside.
bool Usable(std::string_view name) {
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string NativePath(std::string_view dos_name) {
  std::string path(dos_name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool FileExists(std::string_view name) {
  if (!Usable(name)) return false;
  const std::string path = NativePath(name);
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return false;
  // Root could open a read-only file for writing; the owner-write bit is the
  // read-only attribute here.
  if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0) return false;
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool CanOpenForReading(std::string_view name) {
  if (!Usable(name)) return false;
  const std::string path = NativePath(name);
  struct stat status {};
  // Only a regular file: a pipe or device could not be read as records.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  const int fd =
      open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool DeleteFile(std::string_view name) {
  if (!Usable(name)) return false;
  return unlink(NativePath(name).c_str()) == 0;
}

bool RenameNoReplace(std::string_view from, std::string_view to) {
  if (!Usable(from) || !Usable(to)) return false;
  const std::string source = NativePath(from);
  const std::string target = NativePath(to);
  struct stat status {};
  if (lstat(source.c_str(), &status) != 0) return false;
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(),
                RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system without the flag: a hard link fails on an existing target.
  if (link(source.c_str(), target.c_str()) == 0) {
    unlink(source.c_str());
    return true;
  }
  if (errno == EEXIST || lstat(target.c_str(), &status) == 0) return false;
  return rename(source.c_str(), target.c_str()) == 0;
}

bool RenameOver(std::string_view from, std::string_view to) {
  if (!Usable(from) || !Usable(to)) return false;
  return rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

}  // namespace platform
