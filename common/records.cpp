// Format strings: parsing, formatted writing of records and formatted reading
// of records in memory, and the conversion of decimal text to reals.
#include "common/records.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace common {

namespace {

// One step of a format with its repeat counts expanded.
struct Op {
  enum class Kind { kInt, kFixed, kExp, kText, kBlank, kSlash, kLiteral };
  Kind kind;
  int width = 0;  // -1 for A without width
  int decimals = 0;
  std::string literal;
  bool IsData() const {
    return kind == Kind::kInt || kind == Kind::kFixed || kind == Kind::kExp ||
           kind == Kind::kText;
  }
  std::string Name() const {
    switch (kind) {
      case Kind::kInt:
        return "I" + std::to_string(width);
      case Kind::kFixed:
        return "F" + std::to_string(width) + "." + std::to_string(decimals);
      case Kind::kExp:
        return "E" + std::to_string(width) + "." + std::to_string(decimals);
      case Kind::kText:
        return width < 0 ? "A" : "A" + std::to_string(width);
      default:
        return "?";
    }
  }
};

struct Format {
  std::vector<Op> ops;
  // Where the layout starts again when values outnumber the fields: the
  // first step of the last top-level parenthesised group, else the start.
  size_t revert = 0;
};

[[noreturn]] void FormatFault(std::string_view format, std::string_view why) {
  std::fprintf(stderr, "records: %.*s in format %.*s\n",
               static_cast<int>(why.size()), why.data(),
               static_cast<int>(format.size()), format.data());
  std::abort();
}

class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  Format Parse() {
    Format f;
    SkipBlanks();
    if (!Eat('(')) FormatFault(text_, "missing '('");
    f.ops = List(/*top=*/true, &f.revert);
    SkipBlanks();
    if (pos_ != text_.size()) FormatFault(text_, "text after ')'");
    bool data = false;
    for (size_t i = f.revert; i < f.ops.size(); ++i) data |= f.ops[i].IsData();
    if (!data) f.revert = f.ops.size();  // nothing to revert to
    return f;
  }

 private:
  // Items up to and including the closing ')'.
  std::vector<Op> List(bool top, size_t* revert) {
    std::vector<Op> ops;
    while (true) {
      SkipBlanks();
      if (pos_ >= text_.size()) FormatFault(text_, "missing ')'");
      char c = text_[pos_];
      if (c == ')') {
        ++pos_;
        return ops;
      }
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '"' || c == '\'') {
        ops.push_back(Op{Op::Kind::kLiteral, 0, 0, Quoted()});
        continue;
      }
      int count = Number();  // 0 when absent
      SkipBlanks();
      if (pos_ >= text_.size()) FormatFault(text_, "missing ')'");
      c = Upper(text_[pos_++]);
      const int repeat = count > 0 ? count : 1;
      if (c == '(') {
        if (top) *revert = ops.size();
        std::vector<Op> group = List(false, nullptr);
        for (int r = 0; r < repeat; ++r) {
          ops.insert(ops.end(), group.begin(), group.end());
        }
        continue;
      }
      Op op{Op::Kind::kSlash, 0, 0, {}};
      switch (c) {
        case '/':
          break;
        case 'X':
          ops.push_back(Op{Op::Kind::kBlank, repeat, 0, {}});
          continue;
        case 'I':
          op.kind = Op::Kind::kInt;
          op.width = Width(true);
          break;
        case 'F':
        case 'E':
          op.kind = c == 'F' ? Op::Kind::kFixed : Op::Kind::kExp;
          op.width = Width(true);
          if (!Eat('.')) FormatFault(text_, "missing decimals");
          op.decimals = Number();
          if (op.decimals < 0) FormatFault(text_, "missing decimals");
          break;
        case 'A':
          op.kind = Op::Kind::kText;
          op.width = Width(false);
          break;
        default:
          FormatFault(text_, "unknown descriptor");
      }
      for (int r = 0; r < repeat; ++r) ops.push_back(op);
    }
  }

  // A quoted text; a doubled quote stands for one.
  std::string Quoted() {
    const char quote = text_[pos_++];
    std::string s;
    while (true) {
      if (pos_ >= text_.size()) FormatFault(text_, "unterminated text");
      const char c = text_[pos_++];
      if (c == quote) {
        if (pos_ < text_.size() && text_[pos_] == quote) {
          s.push_back(quote);
          ++pos_;
          continue;
        }
        return s;
      }
      s.push_back(c);
    }
  }

  // An unsigned number; -1 when there is none.
  int Number() {
    SkipBlanks();
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
      return -1;
    }
    int n = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      n = n * 10 + (text_[pos_++] - '0');
      if (n > 100000) FormatFault(text_, "number too large");
    }
    return n;
  }

  int Width(bool required) {
    const int w = Number();
    if (w < 0 && !required) return -1;
    if (w <= 0) FormatFault(text_, "missing width");
    return w;
  }

  bool Eat(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  static char Upper(char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

  std::string_view text_;
  size_t pos_ = 0;
};

// The parsed form of a format string, kept for the next write with it. A
// program mostly writes one format many times over, so the entry used last
// is looked at first.
const Format& Compiled(std::string_view text) {
  using Entry = std::pair<const std::string, Format>;
  thread_local const Entry* last = nullptr;
  if (last != nullptr && last->first == text) return last->second;
  static std::mutex mutex;
  static std::map<std::string, Format, std::less<>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(text);
  if (it == cache.end()) {
    it = cache.emplace(std::string(text), FormatParser(text).Parse()).first;
  }
  last = &*it;
  return it->second;
}

// Walks the values of a list of items one by one.
template <class Value>
class Cursor {
 public:
  Cursor(const Value* begin, const Value* end) : it_(begin), end_(end) {
    SkipEmpty();
  }
  bool Done() const { return it_ == end_; }
  const auto& Item() const { return *it_; }
  size_t Index() const { return k_; }
  void Next() {
    ++k_;
    SkipEmpty();
  }

 private:
  void SkipEmpty() {
    while (it_ != end_ && k_ >= it_->count()) {
      ++it_;
      k_ = 0;
    }
  }
  const Value* it_;
  const Value* end_;
  size_t k_ = 0;
};

[[noreturn]] void TypeFault(std::string_view format, const Op& op) {
  FormatFault(format, "value of the wrong type for " + op.Name());
}

void Render(std::string_view format, const Op& op, const OutItem& item,
            size_t k, std::string& record) {
  using T = OutItem::Type;
  const T type = item.type();
  const bool is_int = type == T::kInt32 || type == T::kInt16;
  const bool is_real = type == T::kFloat || type == T::kDouble;
  switch (op.kind) {
    case Op::Kind::kInt:
      if (!is_int) TypeFault(format, op);
      AppendInteger(record, item.Int(k), op.width);
      return;
    case Op::Kind::kFixed:
    case Op::Kind::kExp: {
      if (!is_int && !is_real) TypeFault(format, op);
      const double v = is_int ? item.Int(k) : item.Real(k);
      const bool single = type == T::kFloat;
      if (op.kind == Op::Kind::kFixed) {
        AppendFixed(record, v, op.width, op.decimals, single);
      } else {
        AppendExponent(record, v, op.width, op.decimals, single);
      }
      return;
    }
    case Op::Kind::kText:
      if (type != T::kText) TypeFault(format, op);
      if (op.width < 0) {
        record += item.Text();
      } else {
        AppendText(record, item.Text(), op.width);
      }
      return;
    default:
      return;
  }
}

// Digits of a real field or token: sign, mantissa digits, whether a point
// was given, digits after it, and the exponent.
struct RealText {
  bool negative = false;
  std::string digits;  // mantissa digits without the point
  bool has_point = false;
  int after_point = 0;
  long exponent = 0;
};

// Parses [sign] mantissa [exponent] where the exponent is a letter E, D or Q
// with an optional sign, or a sign alone, followed by digits.
bool ScanReal(std::string_view s, RealText& r) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) r.negative = s[i++] == '-';
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      r.digits.push_back(c);
      if (r.has_point) ++r.after_point;
    } else if (c == '.' && !r.has_point) {
      r.has_point = true;
    } else {
      break;
    }
  }
  if (r.digits.empty()) return false;
  if (i == s.size()) return true;
  const char c = s[i];
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
    ++i;
  } else if (c != '+' && c != '-') {
    return false;
  }
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  long e = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (e < 100000) e = e * 10 + (s[i] - '0');
  }
  r.exponent = negative ? -e : e;
  return true;
}

// The text strtof/strtod convert: digits with the point placed, exponent.
std::string Canonical(const RealText& r, int implied_decimals) {
  const long scale =
      r.exponent - (r.has_point ? r.after_point : implied_decimals);
  return std::string(r.negative ? "-" : "") + r.digits + "e" +
         std::to_string(scale);
}

// The common case of ConvertReal: a number of at most 19 significant digits
// whose value is their integer times a power of ten that, like the integer,
// the type holds exactly (10^10 for a float, 10^22 for a double); one
// multiplication or division then rounds once, as strtof and strtod do.
// False leaves the text to the general conversion (which also decides what
// is not a number).
template <class T>
bool ConvertShortReal(std::string_view s, int implied_decimals, T& out) {
  constexpr bool kSingle = std::is_same_v<T, float>;
  constexpr uint64_t kMaxExact = kSingle ? (1u << 24) : (uint64_t{1} << 53);
  constexpr int kMaxScale = kSingle ? 10 : 22;
  constexpr T kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint64_t mantissa = 0;
  int significant = 0;
  int after_point = 0;
  bool has_point = false;
  bool any_digit = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      any_digit = true;
      if (has_point) ++after_point;
      if (mantissa == 0 && c == '0') continue;
      if (++significant > 19) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    } else if (c == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return false;
  int exponent = 0;
  if (i < n) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    bool exponent_negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      exponent_negative = s[i++] == '-';
    }
    if (i == n || n - i > 4) return false;
    for (; i < n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      exponent = exponent * 10 + (s[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  const int scale = exponent - (has_point ? after_point : implied_decimals);
  if (mantissa > kMaxExact || scale > kMaxScale || scale < -kMaxScale) {
    return false;
  }
  T v = static_cast<T>(mantissa);
  v = scale >= 0 ? v * kPowers[scale] : v / kPowers[-scale];
  out = negative ? -v : v;
  return true;
}

template <class T>
bool ConvertReal(std::string_view text, int implied_decimals, T& out) {
  if (ConvertShortReal(text, implied_decimals, out)) return true;
  RealText r;
  if (!ScanReal(text, r)) return false;
  const std::string c = Canonical(r, implied_decimals);
  errno = 0;
  char* end = nullptr;
  T v;
  if constexpr (std::is_same_v<T, float>) {
    v = std::strtof(c.c_str(), &end);
  } else {
    v = std::strtod(c.c_str(), &end);
  }
  if (end != c.c_str() + c.size() || std::isinf(v)) return false;
  out = v;
  return true;
}

// Parses an optionally signed integer; false on anything else or overflow.
bool ConvertInteger(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > hi + 1) return false;
  }
  if (negative) v = -v;
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// Stores one fixed-width field into value k of the item; false when the
// field is not a number. `field` is what the record holds of it: a short
// record ends it early, and the rest counts as blanks.
bool Store(std::string_view format, const Op& op, std::string_view field,
           const InItem& item, size_t k) {
  using T = InItem::Type;
  if (op.kind == Op::Kind::kText) {
    if (item.type() != T::kText) TypeFault(format, op);
    std::string& text = static_cast<std::string*>(item.ptr())[k];
    text.assign(field);
    if (op.width >= 0) text.resize(op.width, ' ');  // short records: blanks
    return true;
  }
  // Blanks inside a numeric field are ignored.
  const size_t first = field.find_first_not_of(' ');
  field = first == std::string_view::npos
              ? std::string_view()
              : field.substr(first, field.find_last_not_of(' ') - first + 1);
  std::string without_blanks;
  std::string_view packed = field;
  if (field.find(' ') != std::string_view::npos) {
    for (char c : field) {
      if (c != ' ') without_blanks.push_back(c);
    }
    packed = without_blanks;
  }
  switch (item.type()) {
    case T::kInt32:
    case T::kInt16: {
      if (op.kind != Op::Kind::kInt) TypeFault(format, op);
      const bool is16 = item.type() == T::kInt16;
      int64_t v = 0;
      if (!packed.empty() &&
          !ConvertInteger(packed, is16 ? INT16_MIN : INT32_MIN,
                          is16 ? INT16_MAX : INT32_MAX, v)) {
        return false;
      }
      if (is16) {
        static_cast<int16_t*>(item.ptr())[k] = static_cast<int16_t>(v);
      } else {
        static_cast<int32_t*>(item.ptr())[k] = static_cast<int32_t>(v);
      }
      return true;
    }
    case T::kFloat: {
      if (op.kind == Op::Kind::kInt) TypeFault(format, op);
      float v = 0;
      if (!packed.empty() && !ConvertReal(packed, op.decimals, v)) return false;
      static_cast<float*>(item.ptr())[k] = v;
      return true;
    }
    case T::kDouble: {
      if (op.kind == Op::Kind::kInt) TypeFault(format, op);
      double v = 0;
      if (!packed.empty() && !ConvertReal(packed, op.decimals, v)) return false;
      static_cast<double*>(item.ptr())[k] = v;
      return true;
    }
    case T::kText:
      TypeFault(format, op);
  }
  return false;
}

// Renders the records of one formatted write into `record`, calling
// `end_record` behind each of them.
template <class EndRecord>
void RenderRecords(std::string_view format, OutItems items, std::string& record,
                   EndRecord end_record) {
  const Format& f = Compiled(format);
  Cursor<OutItem> values(items.begin(), items.end());
  size_t p = 0;
  while (true) {
    if (p == f.ops.size()) {
      if (values.Done()) break;
      if (f.revert == f.ops.size()) FormatFault(format, "no field for values");
      end_record();
      p = f.revert;
    }
    const Op& op = f.ops[p++];
    switch (op.kind) {
      case Op::Kind::kLiteral:
        record += op.literal;
        break;
      case Op::Kind::kBlank:
        record.append(op.width, ' ');
        break;
      case Op::Kind::kSlash:
        end_record();
        break;
      default:
        if (values.Done()) {
          end_record();
          return;
        }
        Render(format, op, values.Item(), values.Index(), record);
        values.Next();
    }
  }
  end_record();
}

}  // namespace

std::vector<std::string> FormatRecords(std::string_view format,
                                       OutItems items) {
  std::vector<std::string> records;
  std::string record;
  RenderRecords(format, items, record, [&] {
    records.push_back(std::move(record));
    record.clear();
  });
  return records;
}

void AppendRecords(std::string_view format, OutItems items,
                   std::string_view line_end, std::string& out) {
  RenderRecords(format, items, out, [&] { out += line_end; });
}

ReadStatus ParseRecords(std::string_view format,
                        const std::vector<std::string>& records, size_t& next,
                        InItems items) {
  const Format& f = Compiled(format);
  Cursor<InItem> targets(items.begin(), items.end());
  std::string_view record;
  size_t column = 0;
  // Takes the next record; false at end of file.
  auto take = [&]() {
    if (next >= records.size()) {
      next = records.size();
      return false;
    }
    record = records[next++];
    column = 0;
    return true;
  };
  // What the record holds of the next `width` characters.
  auto field = [&](int width) {
    std::string_view s;
    if (column < record.size()) s = record.substr(column, width);
    column += width;
    return s;
  };
  if (!take()) return ReadStatus::kEndOfFile;
  size_t p = 0;
  while (true) {
    if (p == f.ops.size()) {
      if (targets.Done()) break;
      if (f.revert == f.ops.size()) FormatFault(format, "no field for values");
      if (!take()) return ReadStatus::kEndOfFile;
      p = f.revert;
    }
    const Op& op = f.ops[p++];
    switch (op.kind) {
      case Op::Kind::kLiteral:
        column += op.literal.size();
        break;
      case Op::Kind::kBlank:
        column += op.width;
        break;
      case Op::Kind::kSlash:
        if (!take()) return ReadStatus::kEndOfFile;
        break;
      default: {
        if (targets.Done()) return ReadStatus::kOk;
        std::string_view text;
        if (op.width < 0) {
          if (column < record.size()) text = record.substr(column);
          column = std::max(column, record.size());
        } else {
          text = field(op.width);
        }
        if (!Store(format, op, text, targets.Item(), targets.Index())) {
          return ReadStatus::kMalformed;
        }
        targets.Next();
      }
    }
  }
  return ReadStatus::kOk;
}

bool ParseFloat(std::string_view text, float& out) {
  return ConvertReal(Trim(text), 0, out);
}

bool ParseDouble(std::string_view text, double& out) {
  return ConvertReal(Trim(text), 0, out);
}

}  // namespace common
