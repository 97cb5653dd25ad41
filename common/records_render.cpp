// Rendering of single values: integer, fixed-point, exponent and text fields,
// and the free-format (list-directed) records.
//
// Real values are rounded from their exact binary value, halves away from
// zero, by the code here. The digits come from std::to_chars, correctly
// rounded to a few more significant digits than the field keeps; those
// decide the rounding exactly unless they read 5000... just behind the
// rounding place, and then every digit of the value is expanded (at most
// 767) before deciding.
//
// A float is first rounded to seven significant digits (halves away from
// zero, from its exact value); that decimal number, padded with zeros, is
// then rounded to the field (again halves away from zero). So 0.35f (exactly
// 0.3499999940...) becomes 0.3500000 first and F4.1 writes it as "  .4",
// where the double 0.35 (0.3499999999999999778...) gives "  .3". A double
// is rounded once, at the field's last digit, from its exact value, and
// prints every digit of it that the field shows.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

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

// The magnitude of a value as it is rounded further: a float already rounded
// to seven significant digits, a double with its exact digits.
Decimal Magnitude(double v, bool single) {
  if (single) return RoundAt(Expand(std::fabs(v), 9), 7);
  return Expand(std::fabs(v), 15);
}

// Digit `i` (0-based) of x, zero beyond its digits.
char DigitAt(const Decimal& x, int i) {
  if (i < 0 || i >= static_cast<int>(x.digits.size())) return '0';
  return x.digits[i];
}

std::string Stars(int width) { return std::string(std::max(width, 0), '*'); }

std::string RightJustify(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return Stars(width);
  return std::string(width - s.size(), ' ') + s;
}

// The exponent of a free-format real: sign and `digits` digits.
std::string FreeExponent(int e, int digits) {
  std::string s = std::to_string(std::abs(e));
  if (static_cast<int>(s.size()) < digits) {
    s.insert(0, digits - s.size(), '0');
  }
  return std::string(e < 0 ? "-" : "+") + s;
}

// A free-format real without padding: fixed form with `decimals` decimals
// for magnitudes in [1, 1e7), otherwise d.ddd...E+xx.
std::string FreeReal(double v, bool single) {
  if (!std::isfinite(v)) return single ? Stars(15) : Stars(24);
  const int decimals = single ? 6 : 15;
  const int exponent_digits = single ? 2 : 3;
  const Decimal x = Magnitude(v, single);
  const Decimal sig = RoundAt(x, decimals + 1);
  std::string s;
  if (sig.digits.empty()) {
    return "0." + std::string(decimals, '0') + "E+" +
           std::string(exponent_digits, '0');
  }
  if (v < 0) s = "-";
  if (sig.point >= 1 && sig.point <= 7) {
    const Decimal r = RoundAt(x, x.point + decimals);
    for (int i = 0; i < r.point; ++i) s.push_back(DigitAt(r, i));
    s.push_back('.');
    for (int i = 0; i < decimals; ++i) s.push_back(DigitAt(r, r.point + i));
    return s;
  }
  s.push_back(DigitAt(sig, 0));
  s.push_back('.');
  for (int i = 1; i <= decimals; ++i) s.push_back(DigitAt(sig, i));
  s.push_back('E');
  s += FreeExponent(sig.point - 1, exponent_digits);
  return s;
}

}  // namespace

std::string FormatInteger(int64_t v, int width) {
  return RightJustify(std::to_string(v), width);
}

std::string FormatFixed(double v, int width, int decimals, bool single) {
  if (!std::isfinite(v) || decimals < 0) return Stars(width);
  const Decimal x = Magnitude(v, single);
  const Decimal r = x.digits.empty() ? x : RoundAt(x, x.point + decimals);
  std::string s;
  if (r.digits.empty()) {
    // No sign on a value that rounds to zero; "0." only when there are no
    // decimals to show.
    if (decimals == 0) s = "0";
  } else {
    if (v < 0) s = "-";
    for (int i = 0; i < r.point; ++i) s.push_back(DigitAt(r, i));
  }
  s.push_back('.');
  for (int i = 0; i < decimals; ++i) s.push_back(DigitAt(r, r.point + i));
  return RightJustify(s, width);
}

std::string FormatExponent(double v, int width, int decimals, bool single) {
  if (!std::isfinite(v) || decimals < 1) return Stars(width);
  const Decimal r = RoundAt(Magnitude(v, single), decimals);
  const int exponent = r.digits.empty() ? 0 : r.point;
  std::string s = (v < 0 && !r.digits.empty()) ? "-." : ".";
  for (int i = 0; i < decimals; ++i) s.push_back(DigitAt(r, i));
  const std::string e = std::to_string(std::abs(exponent));
  const char sign = exponent < 0 ? '-' : '+';
  if (e.size() <= 2) {
    s += std::string("E") + sign + (e.size() == 1 ? "0" : "") + e;
  } else if (e.size() == 3) {
    s += sign + e;  // beyond 99: no letter, three digits
  } else {
    return Stars(width);
  }
  return RightJustify(s, width);
}

std::string FormatText(std::string_view v, int width) {
  if (static_cast<int>(v.size()) >= width) {
    return std::string(v.substr(0, width));
  }
  return std::string(width - v.size(), ' ') + std::string(v);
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
          value = RightJustify(FreeReal(item.Real(k), true), 15);
          break;
        case OutItem::Type::kDouble:
          value = RightJustify(FreeReal(item.Real(k), false), 24);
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
