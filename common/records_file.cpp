// Record files: reading a whole file as records, free-format reading, and
// writing records that end with CR LF.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/read_error.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "platform/platform.h"

namespace common {

namespace {

// The records of a file's bytes: lines end with LF, a CR before it is
// dropped, a last line without line end is a record.
std::vector<std::string> SplitRecords(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t stop = end == std::string_view::npos ? bytes.size() : end;
    size_t len = stop - start;
    if (end != std::string_view::npos && len > 0 &&
        bytes[start + len - 1] == '\r') {
      --len;
    }
    lines.emplace_back(bytes.substr(start, len));
    start = stop + 1;
  }
  return lines;
}

// The whole content of a file, or nullopt when it cannot be read. Only a
// regular file is read: a pipe, a device or a directory counts as a file that
// cannot be opened (a FIFO would block the stage, a device never end).
std::optional<std::string> ReadWhole(std::string_view name) {
  const std::string path = platform::NativePath(name);
  const int fd =
      open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// Stores one free-format token into value k of the item.
bool StoreToken(std::string_view token, const InItem& item, size_t k) {
  switch (item.type()) {
    case InItem::Type::kInt32:
    case InItem::Type::kInt16: {
      const bool is16 = item.type() == InItem::Type::kInt16;
      const int64_t lo = is16 ? INT16_MIN : INT32_MIN;
      const int64_t hi = is16 ? INT16_MAX : INT32_MAX;
      size_t i = 0;
      bool negative = false;
      if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i++] == '-';
      }
      if (i == token.size()) return false;
      int64_t v = 0;
      for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        v = v * 10 + (token[i] - '0');
        if (v > hi + 1) return false;
      }
      if (negative) v = -v;
      if (v < lo || v > hi) return false;
      if (is16) {
        static_cast<int16_t*>(item.ptr())[k] = static_cast<int16_t>(v);
      } else {
        static_cast<int32_t*>(item.ptr())[k] = static_cast<int32_t>(v);
      }
      return true;
    }
    case InItem::Type::kFloat:
      return ParseFloat(token, static_cast<float*>(item.ptr())[k]);
    case InItem::Type::kDouble:
      return ParseDouble(token, static_cast<double*>(item.ptr())[k]);
    case InItem::Type::kText:
      static_cast<std::string*>(item.ptr())[k] = std::string(token);
      return true;
  }
  return false;
}

std::string Statement(std::string_view verb, std::string_view name) {
  return std::string(verb) + "(" + std::string(name) + ")";
}

}  // namespace

RecordReader RecordReader::Open(std::string_view name,
                                std::source_location where) {
  std::optional<std::string> bytes = ReadWhole(name);
  if (!bytes) {
    throw RunTimeError(ErrorKind::kFileNotFound, Statement("OPEN", name),
                       where);
  }
  return RecordReader(SplitRecords(*bytes), std::string(name));
}

std::optional<RecordReader> RecordReader::OpenIfReadable(
    std::string_view name) {
  std::optional<std::string> bytes = ReadWhole(name);
  if (!bytes) return std::nullopt;
  return RecordReader(SplitRecords(*bytes), std::string(name));
}

RecordReader RecordReader::FromText(std::string_view text, std::string name) {
  return RecordReader(SplitRecords(text), std::move(name));
}

bool RecordReader::ReadLine(std::string& line) {
  if (AtEnd()) return false;
  line = lines_[next_++];
  return true;
}

std::string RecordReader::ReadLineOrThrow(std::source_location where) {
  std::string line;
  if (!ReadLine(line)) {
    throw RunTimeError(ErrorKind::kEndOfFile, Statement("READ", name_), where);
  }
  return line;
}

bool RecordReader::SkipRecord() {
  if (AtEnd()) return false;
  ++next_;
  return true;
}

ReadStatus RecordReader::TryRead(std::string_view format, InItems items) {
  return ParseRecords(format, lines_, next_, items);
}

void RecordReader::Read(std::string_view format, InItems items,
                        std::source_location where) {
  RequireRead(TryRead(format, items), *this, where);
}

ReadStatus RecordReader::TryReadFree(InItems items) {
  if (AtEnd()) return ReadStatus::kEndOfFile;
  size_t column = 0;
  for (const InItem& item : items) {
    for (size_t k = 0; k < item.count(); ++k) {
      // Find the next token, moving on to further records as needed.
      while (true) {
        const std::string& line = lines_[next_];
        while (column < line.size() && IsSeparator(line[column])) ++column;
        if (column < line.size()) break;
        ++next_;
        column = 0;
        if (AtEnd()) return ReadStatus::kEndOfFile;
      }
      const std::string& line = lines_[next_];
      std::string token;
      const char first = line[column];
      if (item.type() == InItem::Type::kText &&
          (first == '\'' || first == '"')) {
        // A quoted text; a doubled quote stands for one.
        ++column;
        while (column < line.size()) {
          const char c = line[column++];
          if (c == first) {
            if (column < line.size() && line[column] == first) {
              token.push_back(first);
              ++column;
              continue;
            }
            break;
          }
          token.push_back(c);
        }
      } else {
        while (column < line.size() && !IsSeparator(line[column])) {
          token.push_back(line[column++]);
        }
      }
      if (!StoreToken(token, item, k)) {
        ++next_;
        return ReadStatus::kMalformed;
      }
    }
  }
  ++next_;  // the rest of the last record is skipped
  return ReadStatus::kOk;
}

void RecordReader::ReadFree(InItems items, std::source_location where) {
  RequireRead(TryReadFree(items), *this, where);
}

namespace {

// Opens a file with open(2) flags as a stdio stream; nullptr with errno set.
// Only a regular file is written: an existing pipe, device or socket in its
// place is refused (EINVAL) instead of blocking the program or swallowing the
// records. The open itself does not wait for a pipe's reader.
std::FILE* OpenStream(std::string_view name, int flags) {
  const std::string path = platform::NativePath(name);
  const int fd =
      ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return file;
}

}  // namespace

RecordWriter RecordWriter::CreateNew(std::string_view name,
                                     std::source_location where) {
  std::FILE* file = OpenStream(name, O_WRONLY | O_CREAT | O_EXCL);
  if (file == nullptr) {
    const ErrorKind kind =
        errno == EEXIST ? ErrorKind::kFileExists : ErrorKind::kCreateFailed;
    throw RunTimeError(kind, Statement("OPEN", name), where);
  }
  return RecordWriter(file, std::string(name));
}

RecordWriter RecordWriter::CreateOrReplace(std::string_view name,
                                           std::source_location where) {
  std::FILE* file = OpenStream(name, O_WRONLY | O_CREAT | O_TRUNC);
  if (file == nullptr) {
    throw RunTimeError(ErrorKind::kCreateFailed, Statement("OPEN", name),
                       where);
  }
  return RecordWriter(file, std::string(name));
}

RecordWriter RecordWriter::Rewrite(std::string_view name,
                                   std::source_location where) {
  std::FILE* file = OpenStream(name, O_WRONLY | O_TRUNC);
  if (file == nullptr) {
    const ErrorKind kind =
        errno == ENOENT ? ErrorKind::kFileNotFound : ErrorKind::kCreateFailed;
    throw RunTimeError(kind, Statement("OPEN", name), where);
  }
  return RecordWriter(file, std::string(name));
}

RecordWriter RecordWriter::Append(std::string_view name,
                                  std::source_location where) {
  // A last record without its line end gets one, so that the records added
  // do not run into it.
  bool needs_line_end = false;
  {
    const std::string path = platform::NativePath(name);
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      struct stat st;
      char last = '\n';
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
          ::pread(fd, &last, 1, st.st_size - 1) == 1) {
        needs_line_end = last != '\n';
      }
      ::close(fd);
    }
  }
  std::FILE* file = OpenStream(name, O_WRONLY | O_CREAT | O_APPEND);
  if (file == nullptr) {
    throw RunTimeError(ErrorKind::kCreateFailed, Statement("OPEN", name),
                       where);
  }
  RecordWriter writer(file, std::string(name));
  if (needs_line_end) writer.WriteRaw("\r\n");
  return writer;
}

RecordWriter::RecordWriter(RecordWriter&& other) noexcept
    : file_(other.file_),
      name_(std::move(other.name_)),
      failed_(other.failed_) {
  other.file_ = nullptr;
}

RecordWriter& RecordWriter::operator=(RecordWriter&& other) noexcept {
  if (this != &other) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = other.file_;
    name_ = std::move(other.name_);
    failed_ = other.failed_;
    other.file_ = nullptr;
  }
  return *this;
}

RecordWriter::~RecordWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void RecordWriter::Write(std::string_view format, OutItems items) {
  // The records of one write go to the stream at once, rendered into a
  // buffer that keeps its room for the next write.
  thread_local std::string records;
  records.clear();
  AppendRecords(format, items, "\r\n", records);
  WriteRaw(records);
}

void RecordWriter::WriteFree(OutItems items) {
  for (const std::string& record : FormatFree(items)) WriteLine(record);
}

void RecordWriter::WriteLine(std::string_view text) {
  WriteRaw(text);
  WriteRaw("\r\n");
}

void RecordWriter::WriteRaw(std::string_view bytes) {
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  if (!bytes.empty() &&
      std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
  }
}

void RecordWriter::Close(std::source_location where) {
  if (file_ == nullptr) return;
  const bool close_failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed_ || close_failed) {
    throw RunTimeError(ErrorKind::kCreateFailed, Statement("WRITE", name_),
                       where);
  }
}

void RecordWriter::CloseAndDelete() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  ::unlink(platform::NativePath(name_).c_str());
}

}  // namespace common
