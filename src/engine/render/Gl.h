#pragma once

// The one include of the GL entry points; only files of this folder use it.
#include <epoxy/gl.h>
