// stb_image for the test's own use: it reads back the screenshots the game wrote.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
