#pragma once
// The one OpenGL header of the renderer. Desktop builds resolve entry points through libepoxy
// (which serves a GL 3.3 core or an ES 3 context alike); STEELWAY_GLES builds compile against
// the OpenGL ES 3.0 headers, as on phones, which proves the renderer uses nothing outside the
// common subset.

#if defined(STEELWAY_GLES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
