#pragma once
// Where things are in a JSON text, for error messages that name a line: the line each value
// starts on, keyed by its JSON pointer; the keys that repeat within one object (a JSON parser
// silently keeps the last); and where the nesting first exceeds a depth, after which the scan
// stops. Any text is safe to map; for text that is not valid JSON the map is merely partial.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

struct JsonTextPlace {
  int line = 0;  // from 1
  int column = 0;
};

struct JsonTextMap {
  std::unordered_map<std::string, int> line_by_pointer;
  std::vector<std::pair<std::string, int>> duplicate_keys;  // pointer of the repeat, its line
  JsonTextPlace too_deep;                                   // line 0: never too deep

  // Line of the value at `pointer`, or of its nearest enclosing value; 0 when unknown.
  int LineOf(std::string_view pointer) const;
};

JsonTextMap MapJsonText(std::string_view text, int max_depth);

// Where a JSON parser's error lies, from the count of characters it read, the faulty one
// included. A fault on a line break is on the line it ends, not on the next.
JsonTextPlace PlaceOfParseError(std::string_view text, size_t bytes_read);
// Where `token` first appears in the text (line 0 when it does not), for a fault the parser
// names by its text only, such as a number too large.
JsonTextPlace PlaceOfToken(std::string_view text, std::string_view token);

// The JSON pointer segment for an object key ("~" and "/" escaped).
std::string JsonPointerSegment(std::string_view key);

}  // namespace sw
