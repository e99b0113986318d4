# One set of compiler settings for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Loadable modules link private copies of static libraries, so nothing is exported unasked.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(
  -Wall -Wextra -Werror
  -Wno-missing-field-initializers
  -funsigned-char    # game text is Windows-1252 and indexes tables
  -ffp-contract=off  # the same arithmetic on every machine
  -fno-math-errno
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Fixed text fields are cut on purpose, and GCC 12 misjudges std::string under -Wrestrict.
  add_compile_options(-Wno-format-truncation -Wno-stringop-truncation -Wno-restrict)
endif()

if(KOV_SANITIZE)
  add_compile_options(-fsanitize=${KOV_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KOV_SANITIZE})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Instrumented code sets this warning off inside the standard library.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
else()
  add_compile_options(-fno-omit-frame-pointer)  # the crash report walks the frames
endif()
if(KOV_FUZZ)
  # Every library reports the branches it takes; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
