# The web build (Emscripten): header-only libraries come from the host's /usr/include through
# links of their own folders only (the host's libc headers must stay out of sight), the
# coroutine header shim, and the browser's WebGL, OpenAL and file system from Emscripten itself.
set(QUILLORY_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${QUILLORY_WEB_INCLUDE})
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/build-web.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${QUILLORY_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${QUILLORY_WEB_INCLUDE})
add_library(stb::stb INTERFACE IMPORTED)
target_include_directories(stb::stb SYSTEM INTERFACE ${QUILLORY_WEB_INCLUDE})

include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/compat)
# The shim above names the experimental coroutine types; the compiler's note about them is no fault.
# Fields kept for parts still being built are reported by this clang only (the desktop builds use
# GCC); they are not faults of the web build.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-private-field -fexceptions)
add_link_options(-fexceptions)
