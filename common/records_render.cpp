// Rendering of single values: integer, fixed-point, exponent and text fields,
// and the free-format (list-directed) records.
//
// Real values are rounded from their exact binary value, halves away from
// zero, by the code here. A float's seven digits come from its exact value
// m * 2^q in 128-bit integer arithmetic. Otherwise the digits come from
// std::to_chars, correctly rounded to a few more significant digits than
// the field keeps; those decide the rounding exactly unless they read
// 5000... just behind the rounding place, and then every digit of the value
// is expanded (at most 767) before deciding.
//
// A float is first rounded to seven significant digits (halves away from
// zero, from its exact value); that decimal number, padded with zeros, is
// then rounded to the field (again halves away from zero). So 0.35f (exactly
// 0.3499999940...) becomes 0.3500000 first and F4.1 writes it as "  .4",
// where the double 0.35 (0.3499999999999999778...) gives "  .3". A double
// is rounded once, at the field's last digit, from its exact value, and
// prints every digit of it that the field shows.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "common/records.h"

namespace common {

int32_t OutItem::Int(size_t k) const {
  if (type_ == Type::kInt16) return pi16_ ? pi16_[k] : i16_;
  return pi32_ ? pi32_[k] : i32_;
}

double OutItem::Real(size_t k) const {
  if (type_ == Type::kFloat) return pf_ ? pf_[k] : f_;
  return pd_ ? pd_[k] : d_;
}

namespace {

// A non-negative decimal number 0.d1d2d3... * 10^point; no digits is zero.
// `exact` is false when the digits are `source` rounded to nearest at their
// last digit, so that more digits may follow.
struct Decimal {
  std::string digits;
  int point = 0;
  bool exact = true;
  double source = 0;
};

// More significant digits than a double ever has (767).
constexpr int kAllDigits = 800;

// The digits of a positive finite double rounded to nearest at `significant`
// digits, or all of them when `significant` reaches kAllDigits.
Decimal Expand(double a, int significant) {
  Decimal x;
  x.source = a;
  if (a == 0) return x;
  const bool all = significant >= kAllDigits;
  if (all) significant = kAllDigits;
  significant = std::max(significant, 2);  // keeps the point in the text
  char buf[kAllDigits + 16];
  const std::to_chars_result res = std::to_chars(
      buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
  // buf: d.dddd...e[+-]xx
  const char* e = buf + 2 + (significant - 1);
  x.digits.reserve(significant);
  x.digits.push_back(buf[0]);
  x.digits.append(buf + 2, significant - 1);
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, res.ptr, x.point);
  x.point += 1;
  x.exact = all;
  if (all) {
    while (!x.digits.empty() && x.digits.back() == '0') x.digits.pop_back();
  }
  return x;
}

// Keeps the first `keep` digits of `x`, rounding halves away from zero.
Decimal RoundAt(const Decimal& x, int keep) {
  if (x.digits.empty()) return x;
  const int size = static_cast<int>(x.digits.size());
  if (keep >= size) {
    if (x.exact) return x;
    return RoundAt(Expand(x.source, keep + 2), keep);
  }
  Decimal r;
  r.source = x.source;
  if (keep < 0) return r;  // below a tenth of the last kept unit: zero
  const char first = x.digits[keep];
  if (!x.exact && first == '5' &&
      x.digits.find_first_not_of('0', keep + 1) == std::string::npos) {
    // The nearest digits sit on the half: only the exact value decides.
    return RoundAt(Expand(x.source, kAllDigits), keep);
  }
  r.digits = x.digits.substr(0, keep);
  r.point = x.point;
  if (first >= '5') {
    int k = keep - 1;
    while (k >= 0 && r.digits[k] == '9') r.digits[k--] = '0';
    if (k >= 0) {
      ++r.digits[k];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.point;
    }
  }
  while (!r.digits.empty() && r.digits.back() == '0') r.digits.pop_back();
  if (r.digits.empty()) r.point = 0;
  return r;
}

// A decimal of at most 19 digits held as an integer: 0.d1d2...dn * 10^point
// where d1...dn are the `count` digits of `value`; count 0 is zero.
struct ShortDecimal {
  uint64_t value = 0;
  int count = 0;
  int point = 0;
};

constexpr uint64_t kPow10[20] = {1u,
                                 10u,
                                 100u,
                                 1000u,
                                 10000u,
                                 100000u,
                                 1000000u,
                                 10000000u,
                                 100000000u,
                                 1000000000u,
                                 10000000000u,
                                 100000000000u,
                                 1000000000000u,
                                 10000000000000u,
                                 100000000000000u,
                                 1000000000000000u,
                                 10000000000000000u,
                                 100000000000000000u,
                                 1000000000000000000u,
                                 10000000000000000000u};

__extension__ typedef unsigned __int128 Wide;  // g++ takes it without -Wpedantic

Wide WidePow10(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

int BitLength(Wide x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  const uint64_t low = static_cast<uint64_t>(x);
  if (high != 0) return 128 - __builtin_clzll(high);
  return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// A nonzero finite float's magnitude rounded to seven significant digits,
// halves away from zero, from its exact value m * 2^q, in 128-bit integer
// arithmetic. False where that arithmetic would not fit (magnitudes below
// about 1e-24 or above 1e38); the digit strings above serve those.
bool SevenDigits(float f, ShortDecimal& out) {
  int e2 = 0;
  const float fraction = std::frexp(std::fabs(f), &e2);  // in [0.5, 1)
  const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 24));
  const int q = e2 - 24;
  // 2^(e2-1) <= |f| < 2^e2: the point is floor(log10 |f|) + 1, estimated
  // from (e2 - 1) * log10(2) and corrected below.
  int point = ((e2 - 1) * 1233 >> 12) + 1;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // digits = |f| * 10^(7 - point), as num / den.
    const int scale = 7 - point;
    if (scale > 30 || scale < -38) return false;
    Wide num = m;
    Wide den = 1;
    if (scale >= 0) {
      num *= WidePow10(scale);
    } else {
      den = WidePow10(-scale);
    }
    uint64_t digits = 0;
    bool round_up = false;
    if (q >= 0) {
      if (BitLength(num) + q > 127) return false;
      num <<= q;
      const Wide whole = den == 1 ? num : num / den;
      const Wide rest = num - whole * den;
      if (whole >= kPow10[7]) {
        ++point;
        continue;
      }
      digits = static_cast<uint64_t>(whole);
      round_up = 2 * rest >= den;
    } else if (scale >= 0) {
      const int shift = -q;
      if (shift > 126) return false;
      const Wide whole = num >> shift;
      if (whole >= kPow10[7]) {
        ++point;
        continue;
      }
      digits = static_cast<uint64_t>(whole);
      round_up = ((num >> (shift - 1)) & 1) != 0;
    } else {
      return false;  // |f| < 2^23 but estimated at 10^7 or more: not reached
    }
    if (digits < kPow10[6]) {
      --point;
      continue;
    }
    if (round_up && ++digits == kPow10[7]) {
      digits = kPow10[6];
      ++point;
    }
    out = {digits, 7, point};
    return true;
  }
  return false;
}

// Keeps the first `keep` digits of `x`, rounding halves away from zero.
ShortDecimal RoundShort(const ShortDecimal& x, int keep) {
  if (x.count == 0 || keep >= x.count) return x;
  if (keep < 0) return {};
  const uint64_t unit = kPow10[x.count - keep];
  uint64_t kept = x.value / unit;
  if (x.value % unit >= unit / 2) ++kept;
  if (kept == 0) return {};
  if (kept == kPow10[keep]) return {kept, keep + 1, x.point + 1};
  return {kept, keep, x.point};
}

// A magnitude rounded for a field: the short form where it has one, the
// digit string otherwise.
class Rounded {
 public:
  explicit Rounded(const ShortDecimal& x) : short_(true), point_(x.point) {
    count_ = x.count;
    uint64_t v = x.value;
    for (int i = x.count - 1; i >= 0; --i) {
      text_[i] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
  }
  explicit Rounded(Decimal x)
      : short_(false),
        count_(static_cast<int>(x.digits.size())),
        point_(x.point),
        long_(std::move(x)) {}

  bool IsZero() const { return count_ == 0; }
  int point() const { return point_; }
  // Digit `i` (0-based), zero beyond the digits.
  char At(int i) const {
    if (i < 0 || i >= count_) return '0';
    return short_ ? text_[i] : long_.digits[i];
  }

 private:
  bool short_;
  int count_ = 0;
  int point_ = 0;
  char text_[20] = {};
  Decimal long_;
};

// The magnitude of a value as it is rounded further: a float already rounded
// to seven significant digits, a double with its exact digits.
class Magnitude {
 public:
  Magnitude(double v, bool single) {
    if (v == 0) return;  // short zero
    if (single && SevenDigits(static_cast<float>(v), short_)) return;
    is_short_ = false;
    long_ = single ? RoundAt(Expand(std::fabs(v), 9), 7)
                   : Expand(std::fabs(v), 15);
  }
  bool IsZero() const {
    return is_short_ ? short_.count == 0 : long_.digits.empty();
  }
  int point() const { return is_short_ ? short_.point : long_.point; }
  // The value rounded at its first `keep` digits.
  Rounded At(int keep) const {
    if (is_short_) return Rounded(RoundShort(short_, keep));
    return Rounded(RoundAt(long_, keep));
  }

 private:
  bool is_short_ = true;
  ShortDecimal short_;
  Decimal long_;
};

void AppendStars(std::string& out, int width) {
  out.append(std::max(width, 0), '*');
}

// The free-format exponent: sign and `digits` digits.
void AppendFreeExponent(std::string& out, int e, int digits) {
  char buf[8];
  const std::to_chars_result res =
      std::to_chars(buf, buf + sizeof buf, std::abs(e));
  out += e < 0 ? '-' : '+';
  const int length = static_cast<int>(res.ptr - buf);
  if (length < digits) out.append(digits - length, '0');
  out.append(buf, res.ptr);
}

// A free-format real without padding: fixed form with `decimals` decimals
// for magnitudes in [1, 1e7), otherwise d.ddd...E+xx.
std::string FreeReal(double v, bool single) {
  const int decimals = single ? 6 : 15;
  const int exponent_digits = single ? 2 : 3;
  std::string s;
  if (!std::isfinite(v)) {
    AppendStars(s, single ? 15 : 24);
    return s;
  }
  const Magnitude x(v, single);
  const Rounded sig = x.At(decimals + 1);
  if (sig.IsZero()) {
    s = "0.";
    s.append(decimals, '0');
    s += "E+";
    s.append(exponent_digits, '0');
    return s;
  }
  if (v < 0) s = "-";
  if (sig.point() >= 1 && sig.point() <= 7) {
    const Rounded r = x.At(x.point() + decimals);
    for (int i = 0; i < r.point(); ++i) s += r.At(i);
    s += '.';
    for (int i = 0; i < decimals; ++i) s += r.At(r.point() + i);
    return s;
  }
  s += sig.At(0);
  s += '.';
  for (int i = 1; i <= decimals; ++i) s += sig.At(i);
  s += 'E';
  AppendFreeExponent(s, sig.point() - 1, exponent_digits);
  return s;
}

void AppendRightJustified(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) > width) {
    AppendStars(out, width);
    return;
  }
  out.append(width - s.size(), ' ');
  out += s;
}

}  // namespace

void AppendInteger(std::string& out, int64_t v, int width) {
  char buf[24];
  const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, v);
  AppendRightJustified(out, std::string_view(buf, res.ptr - buf), width);
}

void AppendFixed(std::string& out, double v, int width, int decimals,
                 bool single) {
  if (!std::isfinite(v) || decimals < 0) return AppendStars(out, width);
  const Magnitude x(v, single);
  const Rounded r = x.At(x.IsZero() ? 0 : x.point() + decimals);
  // No sign on a value that rounds to zero; "0." only when there are no
  // decimals to show.
  const bool negative = v < 0 && !r.IsZero();
  const int whole = r.IsZero() ? (decimals == 0 ? 1 : 0) : std::max(r.point(), 0);
  const int64_t length = int64_t{negative} + whole + 1 + decimals;
  if (length > width) return AppendStars(out, width);
  out.append(width - length, ' ');
  if (negative) out += '-';
  if (r.IsZero()) {
    if (decimals == 0) out += '0';
  } else {
    for (int i = 0; i < r.point(); ++i) out += r.At(i);
  }
  out += '.';
  for (int i = 0; i < decimals; ++i) out += r.At(r.point() + i);
}

void AppendExponent(std::string& out, double v, int width, int decimals,
                    bool single) {
  if (!std::isfinite(v) || decimals < 1) return AppendStars(out, width);
  const Rounded r = Magnitude(v, single).At(decimals);
  const int exponent = r.IsZero() ? 0 : r.point();
  const int magnitude = std::abs(exponent);
  // Beyond 99 the letter goes and three digits are written.
  if (magnitude > 999) return AppendStars(out, width);
  const bool negative = v < 0 && !r.IsZero();
  const int64_t length = int64_t{negative} + 1 + decimals + 4;
  if (length > width) return AppendStars(out, width);
  out.append(width - length, ' ');
  out += negative ? "-." : ".";
  for (int i = 0; i < decimals; ++i) out += r.At(i);
  const char sign = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) {
    const char e[4] = {'E', sign, static_cast<char>('0' + magnitude / 10),
                       static_cast<char>('0' + magnitude % 10)};
    out.append(e, 4);
  } else {
    const char e[4] = {sign, static_cast<char>('0' + magnitude / 100),
                       static_cast<char>('0' + magnitude / 10 % 10),
                       static_cast<char>('0' + magnitude % 10)};
    out.append(e, 4);
  }
}

void AppendText(std::string& out, std::string_view v, int width) {
  if (static_cast<int>(v.size()) >= width) {
    out += v.substr(0, width);
    return;
  }
  out.append(width - v.size(), ' ');
  out += v;
}

std::string FormatInteger(int64_t v, int width) {
  std::string s;
  AppendInteger(s, v, width);
  return s;
}

std::string FormatFixed(double v, int width, int decimals, bool single) {
  std::string s;
  AppendFixed(s, v, width, decimals, single);
  return s;
}

std::string FormatExponent(double v, int width, int decimals, bool single) {
  std::string s;
  AppendExponent(s, v, width, decimals, single);
  return s;
}

std::string FormatText(std::string_view v, int width) {
  std::string s;
  AppendText(s, v, width);
  return s;
}

std::vector<std::string> FormatFree(OutItems items) {
  std::vector<std::string> records;
  std::string record;
  bool begun = false;       // the record holds at least one item
  bool after_text = false;  // the last item was a text
  size_t limit = 79;
  // Renders one item as it stands at the start of a record or behind
  // another item.
  auto place = [&](const std::string& at_start, const std::string& behind) {
    const std::string& s = !begun ? at_start : behind;
    if (begun && record.size() + s.size() > limit) {
      records.push_back(record);
      record = at_start;
      limit = 78;
    } else {
      record += s;
    }
    begun = true;
  };
  for (const OutItem& item : items) {
    for (size_t k = 0; k < item.count(); ++k) {
      std::string value;
      switch (item.type()) {
        case OutItem::Type::kInt32:
        case OutItem::Type::kInt16:
          value = FormatInteger(item.Int(k), 11);
          break;
        case OutItem::Type::kFloat:
          AppendRightJustified(value, FreeReal(item.Real(k), true), 15);
          break;
        case OutItem::Type::kDouble:
          AppendRightJustified(value, FreeReal(item.Real(k), false), 24);
          break;
        case OutItem::Type::kText: {
          const std::string text(item.Text());
          place(" " + text, text);
          after_text = true;
          continue;
        }
      }
      place(" " + value, after_text ? value : " " + value);
      after_text = false;
    }
  }
  records.push_back(record);
  return records;
}

}  // namespace common
