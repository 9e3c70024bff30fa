# What the desktop build (CMakeLists.txt) and the web build (web/CMakeLists.txt) share: the
# warnings, the runtime and the game, each from one list of sources. The including project sets
# LURKPAW_ROOT (the checkout) and links lurkpaw_runtime to its pugixml and nlohmann-json.

option(LURKPAW_WERROR "Treat compiler warnings as errors (the project's CI and test.sh turn it on)" OFF)
add_compile_options(-Wall -Wextra)
if(LURKPAW_WERROR)
  add_compile_options(-Werror)
endif()

# The runtime knows no platform and no game.
file(GLOB_RECURSE LURKPAW_RUNTIME_SOURCES CONFIGURE_DEPENDS "${LURKPAW_ROOT}/src/runtime/*.cpp")
add_library(lurkpaw_runtime STATIC ${LURKPAW_RUNTIME_SOURCES})
target_include_directories(lurkpaw_runtime PUBLIC "${LURKPAW_ROOT}/src")

# The game, on the runtime only.
file(GLOB_RECURSE LURKPAW_GAME_SOURCES CONFIGURE_DEPENDS "${LURKPAW_ROOT}/src/game/*.cpp")
add_library(lurkpaw_game STATIC ${LURKPAW_GAME_SOURCES})
target_link_libraries(lurkpaw_game PUBLIC lurkpaw_runtime)
# The version is the desktop project's (CMakeLists.txt); the web build reads it from there.
set(LURKPAW_VERSION "${CMAKE_PROJECT_VERSION}")
if(NOT LURKPAW_VERSION)
  file(STRINGS "${LURKPAW_ROOT}/CMakeLists.txt" project_line REGEX "^project\\(lurkpaw VERSION ")
  string(REGEX REPLACE "^project\\(lurkpaw VERSION ([0-9.]+).*" "\\1" LURKPAW_VERSION "${project_line}")
endif()
target_compile_definitions(lurkpaw_game PUBLIC LURKPAW_VERSION="${LURKPAW_VERSION}")

# The platform pieces that need nothing of the desktop's libraries, so the browser builds them too.
set(LURKPAW_PLATFORM_PORTABLE_SOURCES "${LURKPAW_ROOT}/src/platform/common/Files.cpp")
