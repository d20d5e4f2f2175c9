#pragma once
// A plain screen with a title and a message, for a game that cannot start as asked: the window
// shows why (a level file refused, a level that does not ship) instead of an empty world. The
// message is broken into lines at "; " and between words, since a text element does not wrap.

#include <string>
#include <vector>

namespace sw {

class Engine;

inline constexpr char kMessageSceneName[] = "Message";
inline constexpr size_t kMessageLineLength = 80;

// The lines the message is shown in, none longer than kMessageLineLength unless one word is.
std::vector<std::string> MessageLines(const std::string& message);

// Registers the scene kMessageSceneName showing `title`, the message, and how to quit.
void RegisterMessageScene(Engine& engine, std::string title, std::string message);

}  // namespace sw
