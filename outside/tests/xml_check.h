// A small XML well-formedness checker for the pictures the suite writes:
// one root element, balanced and properly nested tags, quoted unique
// attributes, valid character and entity references, valid UTF-8.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace xml_check {

// Scans a text once from front to back and reports either the first fault or the root name and the
// element counts, which tests use to look into a picture without a full XML library. The free
// function Check builds a Parser for one pass; the Parser keeps a position that Name, SkipBlanks
// and Take move forward, and a stack of open element names that proves the nesting. The UTF-8
// check runs over the whole text before any markup is read. On a fault, root and elements hold
// what was seen up to that point, so well_formed has to be tested first.
struct Result {
  bool well_formed = false;
  std::string error;                    // the first fault found
  std::string root;                     // the root element's name
  std::map<std::string, int> elements;  // how many elements of each name
};

namespace detail {

inline bool NameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':';
}
inline bool NameChar(char c) {
  return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) ||
         c == '-' || c == '.';
}

// Holds a view and a moving position, so the text must outlive the parser and one object serves
// for one Check.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result Check() {
    Result result;
    if (!ValidUtf8()) return Fail(result, "the text is not UTF-8");
    if (text_.substr(0, 5) == "<?xml") {
      const size_t end = text_.find("?>");
      if (end == std::string_view::npos) {
        return Fail(result, "the XML declaration is not closed");
      }
      // The declaration is recognised only at the very start, before the loop; a later "<?" fails
      // as a bad start tag.
      pos_ = end + 2;
    }
    // Names of the elements not yet closed, innermost last. An end tag must match the last one, so
    // "<a><b></a>" fails at "</a>" because b is still on top.
    std::vector<std::string> open;
    bool root_seen = false;
    while (pos_ < text_.size()) {
      if (text_.compare(pos_, 4, "<!--") == 0) {
        const size_t end = text_.find("-->", pos_ + 4);
        if (end == std::string_view::npos) {
          return Fail(result, "a comment is not closed");
        }
        pos_ = end + 3;
      } else if (text_.compare(pos_, 2, "</") == 0) {
        pos_ += 2;
        const std::string name = Name();
        SkipBlanks();
        if (name.empty() || !Take('>')) {
          return Fail(result, "a bad end tag");
        }
        if (open.empty() || open.back() != name) {
          return Fail(result, "end tag </" + name + "> does not match");
        }
        open.pop_back();
      } else if (text_[pos_] == '<') {
        // Comments and end tags were taken above, so a name must follow here. A DOCTYPE or CDATA
        // section has "!" in that place and is reported as a bad start tag.
        ++pos_;
        const std::string name = Name();
        if (name.empty()) return Fail(result, "a bad start tag");
        // An empty stack means that this element stands at the top level, where just one is
        // allowed. The flag is needed because the stack is empty again once the root has closed.
        if (open.empty()) {
          if (root_seen) return Fail(result, "a second root element");
          root_seen = true;
          result.root = name;
        }
        ++result.elements[name];
        std::set<std::string> attributes;
        while (true) {
          const bool blank = SkipBlanks();
          if (Take('>')) {
            open.push_back(name);
            break;
          }
          // A self-closing tag is counted but not pushed, as no end tag will follow it.
          if (text_.compare(pos_, 2, "/>") == 0) {
            pos_ += 2;
            break;
          }
          const std::string attribute = Name();
          // An attribute needs a blank before it, so a="1"b="2" fails at b, while ">" and "/>" may
          // follow directly. A text that ends inside a tag is also caught here, since Name then
          // returns an empty string.
          if (!blank || attribute.empty()) {
            return Fail(result, "a bad attribute in <" + name + ">");
          }
          if (!attributes.insert(attribute).second) {
            return Fail(result, "attribute " + attribute + " twice");
          }
          SkipBlanks();
          if (!Take('=')) return Fail(result, "attribute without '='");
          SkipBlanks();
          if (pos_ >= text_.size() ||
              (text_[pos_] != '"' && text_[pos_] != '\'')) {
            return Fail(result, "attribute value not quoted");
          }
          const char quote = text_[pos_++];
          // The value runs to the next quote of the same kind, so the other kind may stand inside
          // it.
          const size_t end = text_.find(quote, pos_);
          if (end == std::string_view::npos) {
            return Fail(result, "attribute value not closed");
          }
          if (!CharacterData(text_.substr(pos_, end - pos_), true)) {
            return Fail(result, "bad character in attribute " + attribute);
          }
          pos_ = end + 1;
        }
      } else {
        // With no further "<" the find returns npos, and the minimum turns that into the end of
        // the text.
        const size_t end = std::min(text_.find('<', pos_), text_.size());
        const std::string_view data = text_.substr(pos_, end - pos_);
        if (open.empty() &&
            data.find_first_not_of(" \t\r\n") != std::string_view::npos) {
          return Fail(result, "text outside the root element");
        }
        if (!CharacterData(data, false)) {
          return Fail(result, "bad character data");
        }
        pos_ = end;
      }
    }
    if (!root_seen) return Fail(result, "no root element");
    // Reached with names left on the stack when the text stops early; the innermost one is
    // reported.
    if (!open.empty()) return Fail(result, "<" + open.back() + "> not closed");
    result.well_formed = true;
    return result;
  }

 private:
  static Result& Fail(Result& result, std::string error) {
    result.well_formed = false;
    result.error = std::move(error);
    return result;
  }

  bool ValidUtf8() const {
    for (size_t k = 0; k < text_.size();) {
      const unsigned char c = static_cast<unsigned char>(text_[k]);
      // The lead byte gives the length of the sequence. 80 to C1 and F5 to FF cannot start one and
      // give 0, which fails below; so does a sequence cut off by the end of the text.
      size_t length = c < 0x80                 ? 1
                      : c >= 0xC2 && c <= 0xDF ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
      if (length == 0 || k + length > text_.size()) return false;
      for (size_t n = 1; n < length; ++n) {
        if ((static_cast<unsigned char>(text_[k + n]) & 0xC0) != 0x80) {
          return false;
        }
      }
      k += length;
    }
    return true;
  }

  // Text between tags or inside an attribute: no '<', every '&' a reference,
  // no control characters but tab and line ends.
  static bool CharacterData(std::string_view data, bool in_attribute) {
    for (size_t k = 0; k < data.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(data[k]);
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
      // Between tags the data was cut at the next "<", so this can occur only in an attribute
      // value.
      if (c == '<' && in_attribute) return false;
      if (c != '&') continue;
      const size_t end = data.find(';', k);
      if (end == std::string_view::npos) return false;
      // The reference without "&" and ";": "&lt;" gives "lt" and "&#x41;" gives "#x41".
      const std::string_view ref = data.substr(k + 1, end - k - 1);
      const bool named = ref == "amp" || ref == "lt" || ref == "gt" ||
                         ref == "quot" || ref == "apos";
      bool numeric = ref.size() > 1 && ref[0] == '#';
      if (numeric) {
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        // "#65" leaves the digits "65" and "#x41" leaves "41", but "#x" leaves none and is
        // refused.
        numeric = !digits.empty();
        for (char d : digits) {
          numeric = numeric &&
                    (hex ? std::isxdigit(static_cast<unsigned char>(d)) != 0
                         : std::isdigit(static_cast<unsigned char>(d)) != 0);
        }
      }
      if (!named && !numeric) return false;
      // Goes to the semicolon; the loop's increment then steps past it.
      k = end;
    }
    return true;
  }

  // Returns an empty string and stays in place when no name starts here; callers treat that as the
  // fault.
  std::string Name() {
    const size_t start = pos_;
    if (pos_ < text_.size() && NameStart(text_[pos_])) {
      ++pos_;
      while (pos_ < text_.size() && NameChar(text_[pos_])) ++pos_;
    }
    return std::string(text_.substr(start, pos_ - start));
  }
  bool SkipBlanks() {
    const size_t start = pos_;
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
            text_[pos_] == '\n')) {
      ++pos_;
    }
    return pos_ > start;
  }
  // Moves on only if the character matches, so a failed attempt leaves the position for the next
  // test.
  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace detail

inline Result Check(std::string_view text) {
  return detail::Parser(text).Check();
}

}  // namespace xml_check
