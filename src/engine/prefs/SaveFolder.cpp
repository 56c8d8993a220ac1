/*
 * Counts committed save writes and, in a browser build, calls the page's fortwavePersist hook if
 * the page defines one.
 */
#include "engine/prefs/SaveFolder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fw {
namespace {
unsigned long writes = 0;
}

void SaveFolderWritten() {
    ++writes;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (typeof window !== 'undefined' && window.fortwavePersist) window.fortwavePersist();
    });
#endif
}

unsigned long SaveFolderWrites() {
    return writes;
}

} // namespace fw
