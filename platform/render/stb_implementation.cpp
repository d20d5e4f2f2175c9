// The one translation unit that compiles stb_truetype and stb_image_write, so every platform
// runs the same code (we do not link a system libstb).

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
