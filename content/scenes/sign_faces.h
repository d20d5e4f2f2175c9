#pragma once
// The faces of the speed-limit sign, painted in code: a white disc in a red ring with the limit
// in black, and a blank one for a limit the sign has no face for. Textures "speed_sign_<limit>"
// and "speed_sign_blank"; the disc fills the picture (centre at uv (0.5, 0.5)) and the corners
// are white. Painted top row first, so the number stands upright where v runs up, as on every
// texture (texture_library.h).

#include <array>
#include <string>

namespace sw {

class TextureLibrary;

// The limits with a face, in the order TriggerTextureChanges::_textueres lists them.
inline constexpr std::array<int, 9> kSignFaceLimits{25, 30, 50, 60, 80, 100, 130, 150, 180};
inline constexpr char kBlankSignFace[] = "speed_sign_blank";

std::string SignFaceTexture(int limit);
// Registers the faces the library does not hold yet.
void RegisterSignFaces(TextureLibrary& library);

}  // namespace sw
