#pragma once

// The one include of the GL entry points; only files of this folder use it.
#ifdef __EMSCRIPTEN__
// The browser's WebGL 2 is OpenGL ES 3.0, linked directly; there is no loader.
#include <GLES3/gl3.h>
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
#else
#include <epoxy/gl.h>
#endif
