/*
 * Scans JSON text once, without recursion, keeping a stack of open objects and arrays from which
 * each value's pointer is built. The scan tolerates malformed input: it checks no grammar and
 * records what it can. Lookups then shorten a pointer until a recorded value matches. The place
 * functions work on the raw text alone and turn a byte count or a token into a line and column.
 */
#include "content/level/json_text_map.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace sw {
namespace {

// One open object or array. Arrays use `index` and objects use `key` to name the current child;
// `pointer` is the container's own. `expect_key` holds from the opening brace or a comma until a
// key has been read.
struct Frame {
  bool is_array = false;
  bool expect_key = false;
  int index = 0;
  std::string key;
  std::string pointer;
  std::unordered_set<std::string> keys;
};

// Code 0xE9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29, giving C3 A9. The last branch needs
// a code below 0x200000 for its lead byte to fit.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Scanner {
 public:
  // Only a view of the text is held, so the text must outlive the scan; the resulting map owns its
  // strings.
  Scanner(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  JsonTextMap Run() {
    // A byte-order mark is not part of the document.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        line_start_ = pos_ + 1;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == ':') {
        // A colon is skipped like a blank, since `expect_key` is what tells a key from a value.
        ++pos_;
      } else if (c == '"') {
        String();
      } else if (c == '{' || c == '[') {
        if (!Open(c == '[')) break;
      } else if (c == '}' || c == ']') {
        // The kind of bracket is not compared, and a closer with nothing open is passed over.
        if (!stack_.empty()) stack_.pop_back();
        ++pos_;
      } else if (c == ',') {
        if (!stack_.empty()) {
          if (stack_.back().is_array) {
            ++stack_.back().index;
          } else {
            stack_.back().expect_key = true;
          }
        }
        ++pos_;
      } else {
        // A number, a literal or stray text. Every delimiter in the set below has its own branch
        // above, so at least one character is consumed here; a delimiter without a branch would
        // loop forever.
        ValueStarts();
        while (pos_ < text_.size() &&
               std::string_view(",]}:[{\" \t\r\n").find(text_[pos_]) == std::string_view::npos) {
          ++pos_;
        }
      }
    }
    return std::move(map_);
  }

 private:
  // Must run while the parent is still on top of the stack. In {"a":[true,{"b":1}]} the 1 gets
  // "/a/1/b", and the root gets the empty pointer. `emplace` keeps the first line when a key
  // repeats.
  std::string ValueStarts() {
    std::string pointer;
    if (!stack_.empty()) {
      const Frame& top = stack_.back();
      pointer = top.pointer + "/" +
                (top.is_array ? std::to_string(top.index) : JsonPointerSegment(top.key));
    }
    map_.line_by_pointer.emplace(pointer, line_);
    return pointer;
  }

  bool Open(bool is_array) {
    if (static_cast<int>(stack_.size()) >= max_depth_) {
      map_.too_deep = {line_, static_cast<int>(pos_ - line_start_) + 1};
      return false;
    }
    Frame frame;
    frame.pointer = ValueStarts();
    frame.is_array = is_array;
    frame.expect_key = !is_array;
    stack_.push_back(std::move(frame));
    ++pos_;
    return true;
  }

  void String() {
    const int start_line = line_;
    const bool is_key = !stack_.empty() && !stack_.back().is_array && stack_.back().expect_key;
    // Recorded before the characters are read, so a string that runs over a line break keeps its
    // starting line.
    if (!is_key) ValueStarts();
    ++pos_;
    std::string decoded;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      const char c = text_[pos_++];
      if (c == '\n') {
        ++line_;
        line_start_ = pos_;
      }
      if (c != '\\' || pos_ >= text_.size()) {
        decoded += c;
        continue;
      }
      const char e = text_[pos_++];
      if (e == '\n') {
        ++line_;
        line_start_ = pos_;
      }
      switch (e) {
        case 'b':
          decoded += '\b';
          break;
        case 'f':
          decoded += '\f';
          break;
        case 'n':
          decoded += '\n';
          break;
        case 'r':
          decoded += '\r';
          break;
        case 't':
          decoded += '\t';
          break;
        case 'u':
          decoded += Unicode();
          break;
        // Covers the escaped quote, backslash and slash; consuming the quote here keeps it from
        // ending the string.
        default:
          decoded += e;
          break;
      }
    }
    // Steps over the closing quote. In an unterminated string this goes one past the end, which
    // the loop in Run still treats as finished.
    ++pos_;
    if (!is_key) return;
    Frame& top = stack_.back();
    if (!top.keys.insert(decoded).second) {
      map_.duplicate_keys.emplace_back(top.pointer + "/" + JsonPointerSegment(decoded), start_line);
    }
    top.key = std::move(decoded);
    top.expect_key = false;
  }

  // After "\u": the code point, joined with a following low surrogate, as UTF-8.
  std::string Unicode() {
    uint32_t code = Hex4();
    if (code >= 0xD800 && code < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
      pos_ += 2;
      const uint32_t low = Hex4();
      // For D83D followed by DE00: 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    std::string out;
    AppendUtf8(out, code & 0x1FFFFF);
    return out;
  }

  // A character that is not a hex digit counts as 0. Stopping at the end of the text keeps `pos_`
  // valid for the `substr` in Unicode, which throws beyond it.
  uint32_t Hex4() {
    uint32_t value = 0;
    for (int i = 0; i < 4 && pos_ < text_.size(); ++i, ++pos_) {
      const char c = text_[pos_];
      const uint32_t digit = c >= '0' && c <= '9'   ? c - '0'
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : 0;
      value = value * 16 + digit;
    }
    return value;
  }

  std::string_view text_;
  int max_depth_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
  std::vector<Frame> stack_;
  JsonTextMap map_;
};

}  // namespace

// Drops one segment at a time: "/a/3/b", "/a/3", "/a", then the root.
int JsonTextMap::LineOf(std::string_view pointer) const {
  std::string path(pointer);
  while (true) {
    if (auto it = line_by_pointer.find(path); it != line_by_pointer.end()) return it->second;
    if (path.empty()) return 0;
    const size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash);
  }
}

JsonTextMap MapJsonText(std::string_view text, int max_depth) {
  return Scanner(text, max_depth).Run();
}

// Works character by character, so the "~" it adds is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string JsonPointerSegment(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

JsonTextPlace PlaceOfParseError(std::string_view text, size_t bytes_read) {
  const size_t end = std::min(bytes_read, text.size());
  JsonTextPlace place{1, 0};
  size_t line_start = 0;
  for (size_t i = 0; i + 1 < end; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      line_start = i + 1;
    }
  }
  place.column = std::max(1, static_cast<int>(end - line_start));
  return place;
}

JsonTextPlace PlaceOfToken(std::string_view text, std::string_view token) {
  // Searching for an empty token would match at 0, so it is ruled out first. Passing `at + 1`
  // below makes the token's first character the last one read.
  const size_t at = token.empty() ? std::string_view::npos : text.find(token);
  return at == std::string_view::npos ? JsonTextPlace{} : PlaceOfParseError(text, at + 1);
}

}  // namespace sw
