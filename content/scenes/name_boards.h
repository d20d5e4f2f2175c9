#pragma once
// Station name boards, painted in code: the name in white capitals of a blocky font on a dark
// blue board with a white rim, as texture "name_board_" + the name. Letters the font lacks are
// left as spaces. The picture is painted top row first, so it reads upright where v runs up.

#include <string>
#include <string_view>

namespace sw {

class TextureLibrary;

// Width over height of a board's face.
inline constexpr float kNameBoardAspect = 5.0f;

// The texture's name; registers its painter the first time a name is asked for.
std::string NameBoardTexture(TextureLibrary& library, std::string_view name);

}  // namespace sw
