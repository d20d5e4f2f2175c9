#pragma once
// A blocky font of the ten digits for numbers painted or built in code (sign faces, level
// buttons): each digit a 3 x 5 grid, a row per string from the top, "#" for a filled cell.

#include <array>
#include <string_view>

namespace sw {

inline constexpr int kDigitColumns = 3;
inline constexpr int kDigitRows = 5;

inline constexpr std::array<std::array<std::string_view, kDigitRows>, 10> kDigitGlyphs{{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", "..#", "..#", "..#"},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

}  // namespace sw
