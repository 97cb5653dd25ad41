// Text records: fixed-width records driven by a format string, free-format
// (list-directed) records and text lines, read from and written to files.
//
// Formats use the notation the record layouts are written in:
//   "(3E12.4,I4)"  "(10E10.4)"  "(80I1)"  "(1X,A70)"
//   "(/,\" The average depth is equal \",F8.2,\" m.\",/)"
// Descriptors: Iw, Fw.d, Ew.d, Aw, A, nX, /, quoted texts, repeat counts
// before a field or a parenthesised group, and format reversion (values that
// outnumber the fields start the layout again on a new record).
//
// Rendering (all fields right-justified, never a plus sign):
//   E10.4 of 12.5   -> " .1250E+02"     E10.4 of 0     -> " .0000E+00"
//   E10.4 of -12.5  -> "-.1250E+02"     E8.2 of 1e-120 -> " .10-119"
//   F7.2 of 0.5     -> "    .50"        F5.1 of -0.01  -> "   .0"
//   I4 of -12       -> " -12"           I2 of 123      -> "**"
//   A4 of "AB"      -> "  AB"           A2 of "ABCD"   -> "AB"
// Rounding is at the last printed digit, halves away from zero, from the exact
// binary value; a float keeps at most seven significant digits (further
// digits print as 0): it is rounded to seven significant digits first and
// that decimal number is then rounded to the field, so F4.1 of 0.35f
// (0.3499999940...) is "  .4" while F4.1 of the double 0.35 is "  .3".
// A value that does not fit, or is not finite, fills its field with
// asterisks.
//
// Free format: each value is one blank followed by the value right-justified
// in 11 columns (integer), 15 (float) or 24 (double); reals in fixed form with
// six (fifteen) decimals for magnitudes in [1, 1e7), otherwise
// d.ddddddE+xx (double: d.dddddddddddddddE+xxx). Text items are written as
// they stand, without a blank before them except at the start of a record.
// A record is at most 79 characters (78 after a carried value).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// One value, or a contiguous run of values, to write.
class OutItem {
 public:
  enum class Type { kInt32, kInt16, kFloat, kDouble, kText };
  OutItem(int32_t v) : type_(Type::kInt32), i32_(v) {}
  OutItem(int16_t v) : type_(Type::kInt16), i16_(v) {}
  OutItem(float v) : type_(Type::kFloat), f_(v) {}
  OutItem(double v) : type_(Type::kDouble), d_(v) {}
  OutItem(std::string_view v) : type_(Type::kText), text_(v) {}
  OutItem(const char* v) : type_(Type::kText), text_(v) {}
  OutItem(const std::string& v) : type_(Type::kText), text_(v) {}
  OutItem(std::span<const int32_t> v)
      : type_(Type::kInt32), count_(v.size()), pi32_(v.data()) {}
  OutItem(std::span<const int16_t> v)
      : type_(Type::kInt16), count_(v.size()), pi16_(v.data()) {}
  OutItem(std::span<const float> v)
      : type_(Type::kFloat), count_(v.size()), pf_(v.data()) {}
  OutItem(std::span<const double> v)
      : type_(Type::kDouble), count_(v.size()), pd_(v.data()) {}
  OutItem(const std::vector<int32_t>& v)
      : OutItem(std::span<const int32_t>(v)) {}
  OutItem(const std::vector<int16_t>& v)
      : OutItem(std::span<const int16_t>(v)) {}
  OutItem(const std::vector<float>& v) : OutItem(std::span<const float>(v)) {}
  OutItem(const std::vector<double>& v) : OutItem(std::span<const double>(v)) {}

  Type type() const { return type_; }
  // Number of values (1 for a scalar).
  size_t count() const { return count_; }
  int32_t Int(size_t k) const;  // for kInt32 and kInt16
  double Real(size_t k) const;  // for kFloat and kDouble
  std::string_view Text() const { return text_; }

 private:
  Type type_;
  size_t count_ = 1;
  int32_t i32_ = 0;
  int16_t i16_ = 0;
  float f_ = 0;
  double d_ = 0;
  std::string_view text_;
  const int32_t* pi32_ = nullptr;
  const int16_t* pi16_ = nullptr;
  const float* pf_ = nullptr;
  const double* pd_ = nullptr;
};
using OutItems = std::initializer_list<OutItem>;

// One variable, or a contiguous run of variables, to read into.
class InItem {
 public:
  enum class Type { kInt32, kInt16, kFloat, kDouble, kText };
  InItem(int32_t& v) : type_(Type::kInt32), count_(1), ptr_(&v) {}
  InItem(int16_t& v) : type_(Type::kInt16), count_(1), ptr_(&v) {}
  InItem(float& v) : type_(Type::kFloat), count_(1), ptr_(&v) {}
  InItem(double& v) : type_(Type::kDouble), count_(1), ptr_(&v) {}
  // A text variable; an A field without width reads the rest of the record,
  // a free-format read one word or one quoted text.
  InItem(std::string& v) : type_(Type::kText), count_(1), ptr_(&v) {}
  InItem(std::span<int32_t> v)
      : type_(Type::kInt32), count_(v.size()), ptr_(v.data()) {}
  InItem(std::span<int16_t> v)
      : type_(Type::kInt16), count_(v.size()), ptr_(v.data()) {}
  InItem(std::span<float> v)
      : type_(Type::kFloat), count_(v.size()), ptr_(v.data()) {}
  InItem(std::span<double> v)
      : type_(Type::kDouble), count_(v.size()), ptr_(v.data()) {}
  InItem(std::vector<int32_t>& v) : InItem(std::span<int32_t>(v)) {}
  InItem(std::vector<int16_t>& v) : InItem(std::span<int16_t>(v)) {}
  InItem(std::vector<float>& v) : InItem(std::span<float>(v)) {}
  InItem(std::vector<double>& v) : InItem(std::span<double>(v)) {}

  Type type() const { return type_; }
  size_t count() const { return count_; }
  void* ptr() const { return ptr_; }

 private:
  Type type_;
  size_t count_;
  void* ptr_;
};
using InItems = std::initializer_list<InItem>;

// The three outcomes of a read; the caller decides what each means.
enum class ReadStatus { kOk, kEndOfFile, kMalformed };

// Renders the records of one formatted write (without line ends). A write
// stops at the first value field for which no value is left; texts, blanks
// and "/" before it are still written. A format error in `format` is a
// programming fault and aborts.
std::vector<std::string> FormatRecords(std::string_view format, OutItems items);
// The same records appended to `out`, each followed by `line_end`.
void AppendRecords(std::string_view format, OutItems items,
                   std::string_view line_end, std::string& out);
// Renders the records of one free-format write.
std::vector<std::string> FormatFree(OutItems items);

// Single-field renderers (the same rules as in a format).
std::string FormatInteger(int64_t v, int width);
std::string FormatFixed(double v, int width, int decimals, bool single);
std::string FormatExponent(double v, int width, int decimals, bool single);
std::string FormatText(std::string_view v, int width);
// The same, appended to `out`.
void AppendInteger(std::string& out, int64_t v, int width);
void AppendFixed(std::string& out, double v, int width, int decimals,
                 bool single);
void AppendExponent(std::string& out, double v, int width, int decimals,
                    bool single);
void AppendText(std::string& out, std::string_view v, int width);

// Reads values from records already in memory with a format; `records` are
// taken in turn and the index of the next unread record is advanced. Short
// records are padded with blanks; blanks inside a numeric field are ignored
// and an all-blank field reads as 0; an E or F field without a point takes
// the implied decimals.
[[nodiscard]] ReadStatus ParseRecords(std::string_view format,
                                      const std::vector<std::string>& records,
                                      size_t& next, InItems items);

// Converts decimal text to a float (rounded once, as strtof) or a double;
// false when the text is not a number.
[[nodiscard]] bool ParseFloat(std::string_view text, float& out);
[[nodiscard]] bool ParseDouble(std::string_view text, double& out);

// A file read record by record. Lines may end with CR LF or LF; a final line
// without line end is a record. The whole file is read at open.
class RecordReader {
 public:
  // Opens an existing file; missing: RunTimeError kFileNotFound
  // "OPEN(NAME)". `name` is a DOS name (backslashes are separators).
  static RecordReader Open(
      std::string_view name,
      std::source_location where = std::source_location::current());
  // Opens the file when it can be opened for reading, else nullopt.
  static std::optional<RecordReader> OpenIfReadable(std::string_view name);
  // A reader over text in memory (tests, or data already read).
  static RecordReader FromText(std::string_view text, std::string name);

  const std::string& name() const { return name_; }
  bool AtEnd() const { return next_ >= lines_.size(); }
  size_t RecordNumber() const { return next_; }  // records consumed so far
  void Rewind() { next_ = 0; }

  // Next record as text (kept whole, NULs included); false at end of file.
  [[nodiscard]] bool ReadLine(std::string& line);
  // Next record; at end of file RunTimeError kEndOfFile "READ(NAME)".
  std::string ReadLineOrThrow(
      std::source_location where = std::source_location::current());
  // Skips one record; false at end of file.
  bool SkipRecord();

  // Formatted read from the next record(s).
  [[nodiscard]] ReadStatus TryRead(std::string_view format, InItems items);
  // As TryRead; end of file and malformed values are run-time errors
  // ("READ(NAME)").
  void Read(std::string_view format, InItems items,
            std::source_location where = std::source_location::current());

  // Free-format read: values separated by blanks or commas (a run of them is
  // one separator; blank records are passed over), possibly over several
  // records; after the last value the rest of its record is skipped. A read
  // without values skips one record.
  // An integer item given "1.0" is malformed. On kEndOfFile or kMalformed the
  // values read so far are stored and the reader stands after the failing
  // record.
  [[nodiscard]] ReadStatus TryReadFree(InItems items);
  void ReadFree(InItems items,
                std::source_location where = std::source_location::current());

 private:
  RecordReader(std::vector<std::string> lines, std::string name)
      : lines_(std::move(lines)), name_(std::move(name)) {}
  std::vector<std::string> lines_;
  std::string name_;
  size_t next_ = 0;
};

// A file written record by record; every record ends with CR LF. Only a
// regular file is written: an existing pipe or device in its place fails the
// open with the run-time error that open reports (kCreateFailed "OPEN(NAME)";
// kFileExists for CreateNew).
class RecordWriter {
 public:
  // Creates a new file; an existing one: RunTimeError kFileExists
  // "OPEN(NAME)".
  static RecordWriter CreateNew(
      std::string_view name,
      std::source_location where = std::source_location::current());
  // Creates the file, replacing an existing one.
  static RecordWriter CreateOrReplace(
      std::string_view name,
      std::source_location where = std::source_location::current());
  // Opens an existing file to rewrite it from the start: the file ends after
  // the last record written. Missing: RunTimeError kFileNotFound.
  static RecordWriter Rewrite(
      std::string_view name,
      std::source_location where = std::source_location::current());
  // Opens a file to add records behind its last one (created when missing).
  static RecordWriter Append(
      std::string_view name,
      std::source_location where = std::source_location::current());

  RecordWriter(RecordWriter&&) noexcept;
  RecordWriter& operator=(RecordWriter&&) noexcept;
  ~RecordWriter();  // closes the file (errors are then not reported)

  const std::string& name() const { return name_; }
  void Write(std::string_view format, OutItems items);
  void WriteFree(OutItems items);
  void WriteLine(std::string_view text);  // text + CR LF
  void WriteRaw(std::string_view bytes);  // bytes as they stand
  // Closes the file; a failing write: RunTimeError kCreateFailed.
  void Close(std::source_location where = std::source_location::current());
  // Closes and deletes the file.
  void CloseAndDelete();

 private:
  RecordWriter(std::FILE* file, std::string name)
      : file_(file), name_(std::move(name)) {}
  std::FILE* file_ = nullptr;
  std::string name_;
  bool failed_ = false;
};

}  // namespace common
