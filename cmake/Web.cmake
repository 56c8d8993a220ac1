# The browser build (emcmake cmake -S . -B build-web): the same engine, game and
# windowed loop compiled to WebAssembly, drawn through WebGL 2. The libraries come
# from scripts/setup-web's cache, built from Debian sources; the header-only ones
# from the machine's Debian -dev packages. Nothing here reaches the network.

set(FW_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries (scripts/setup-web prints it)")
if(NOT FW_WEB_DEPS)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/setup-web --print-prefix
        OUTPUT_VARIABLE FW_WEB_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
    if(NOT found EQUAL 0)
        message(FATAL_ERROR "The browser build needs its libraries: run scripts/setup-web first")
    endif()
endif()
foreach(lib SDL2 SDL2_mixer BulletDynamics BulletCollision LinearMath Recast Detour DetourCrowd sqlite3)
    if(NOT EXISTS ${FW_WEB_DEPS}/lib/lib${lib}.a)
        message(FATAL_ERROR "${FW_WEB_DEPS}/lib/lib${lib}.a is missing: run scripts/setup-web")
    endif()
endforeach()

# Debian's header-only libraries, seen through links so that /usr/include itself
# (whose C library headers are the machine's, not the browser's) stays off the path.
set(FW_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${FW_WEB_HEADERS})
foreach(dir nlohmann spdlog fmt glm stb)
    if(NOT EXISTS /usr/include/${dir})
        message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
    endif()
    file(CREATE_LINK /usr/include/${dir} ${FW_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

# The g++ build is the one that holds warnings to errors; clang 14 words a few
# differently (a long SQL text split over lines, a lambda's 'this' kept for a
# member call it resolves statically, a namespace constant left unused) or warns
# of the coroutine shim above.
set(FW_WARNINGS -Wall -Wextra -Werror -Wno-string-concatenation -Wno-unused-lambda-capture
    -Wno-deprecated-experimental-coroutine -Wno-unused-const-variable)
# Wasm's own exceptions: the game throws from tasks and table loads.
set(FW_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${FW_WEB_FLAGS} -fcoroutines-ts)
add_link_options(${FW_WEB_FLAGS})
add_compile_definitions(SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY GLM_FORCE_PURE)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat ${FW_WEB_HEADERS} ${FW_WEB_HEADERS}/stb ${FW_WEB_DEPS}/include
    ${FW_WEB_DEPS}/include/SDL2 ${FW_WEB_DEPS}/include/bullet ${FW_WEB_DEPS}/include/recastnavigation)

# -O2 rather than the usual -O3: a fifth less build time on a fresh machine's
# test run, and the busy stage's update in the page measured within a tenth of
# the -O3 figure. (Batched unity builds were tried: the files' private helpers
# clash as soon as the batches shift, so the sources compile one by one.)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

file(GLOB_RECURSE FW_ENGINE_SOURCES CONFIGURE_DEPENDS src/engine/*.cpp)
list(FILTER FW_ENGINE_SOURCES EXCLUDE REGEX "/src/engine/render/")
add_library(fw_engine STATIC ${FW_ENGINE_SOURCES})
target_include_directories(fw_engine PUBLIC src)
target_compile_options(fw_engine PRIVATE ${FW_WARNINGS})
# By path: emcc takes a bare -lSDL2 as a request for its own downloaded port.
set(FW_WEB_LIBS)
foreach(lib SDL2_mixer SDL2 BulletDynamics BulletCollision LinearMath DetourCrowd Detour Recast sqlite3)
    list(APPEND FW_WEB_LIBS ${FW_WEB_DEPS}/lib/lib${lib}.a)
endforeach()
target_link_libraries(fw_engine PUBLIC ${FW_WEB_LIBS})

file(GLOB_RECURSE FW_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp)
add_library(fw_game STATIC ${FW_GAME_SOURCES})
target_compile_options(fw_game PRIVATE ${FW_WARNINGS})
target_link_libraries(fw_game PUBLIC fw_engine)

file(GLOB_RECURSE FW_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM FW_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
list(FILTER FW_APP_SOURCES EXCLUDE REGEX "/src/app/Window[^/]*\\.cpp$")
# The page is what is served; it serves nothing itself.
list(FILTER FW_APP_SOURCES EXCLUDE REGEX "/src/app/(ServeCommand|WebServer)\\.cpp$")
add_library(fw_app STATIC ${FW_APP_SOURCES})
target_compile_options(fw_app PRIVATE ${FW_WARNINGS})
target_link_libraries(fw_app PUBLIC fw_game)

file(GLOB_RECURSE FW_RENDER_SOURCES CONFIGURE_DEPENDS src/engine/render/*.cpp)
# Debian's libstb carries the implementations the desktop links; here they are
# compiled from the same Debian headers.
file(WRITE ${CMAKE_BINARY_DIR}/stb_impl.cpp
    "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb_rect_pack.h>\n"
    "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(fw_render STATIC ${FW_RENDER_SOURCES} ${CMAKE_BINARY_DIR}/stb_impl.cpp)
target_compile_options(fw_render PRIVATE ${FW_WARNINGS})
target_link_libraries(fw_render PUBLIC fw_engine)

file(GLOB FW_WINDOW_SOURCES CONFIGURE_DEPENDS src/app/Window*.cpp)
add_executable(fortwave src/app/main.cpp ${FW_WINDOW_SOURCES})
target_compile_options(fortwave PRIVATE ${FW_WARNINGS})
target_link_libraries(fortwave PRIVATE fw_app fw_render)
# The page is our own (web/index.html), so emcc writes only the script, the
# module and the packed assets: fortwave.js, fortwave.wasm, fortwave.data.
set_target_properties(fortwave PROPERTIES SUFFIX ".js")
target_link_options(fortwave PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFETCH=1 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[callMain,FS,ENV] -sENVIRONMENT=web
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=fw_web_keep "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set_property(TARGET fortwave APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
    ${CMAKE_SOURCE_DIR}/web/library.js)
add_custom_command(TARGET fortwave POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
