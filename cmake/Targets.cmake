# The kinds of target that the tree is made of.

# The build assembles a complete, pristine game here: program, modules and data. Installing and
# the tests copy from it; nothing runs inside it.
set(KOV_STAGE_DIR ${PROJECT_BINARY_DIR}/stage)

# Builds everything that goes into the stage.
add_custom_target(stage)

# kov_sources(VAR): every .cpp file below the current folder.
function(kov_sources var)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# kov_library(NAME STATIC|SHARED|MODULE [EXCLUDE regex] [USES library...])
# The current folder, subfolders included, as one library. Headers are named from src/.
function(kov_library name type)
  cmake_parse_arguments(arg "" "EXCLUDE" "USES" ${ARGN})
  kov_sources(sources)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  add_library(${name} ${type} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# kov_stage(TARGET PATH): builds a program or shared object as PATH inside the stage.
function(kov_stage target path)
  cmake_path(GET path FILENAME name)
  cmake_path(GET path PARENT_PATH folder)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${KOV_STAGE_DIR}/${folder}
    RUNTIME_OUTPUT_DIRECTORY ${KOV_STAGE_DIR}/${folder}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  add_dependencies(stage ${target})
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ./${folder})
endfunction()

# kov_embed(TARGET TYPE type FOLDER folder NAMES name...)
# Gives a module its resources, once: each is the file of that name in the folder, which the build
# may make. FindResourceA finds them.
function(kov_embed target)
  cmake_parse_arguments(arg "" "TYPE;FOLDER" "NAMES" ${ARGN})
  foreach(name IN LISTS arg_NAMES)
    string(MAKE_C_IDENTIFIER "resource_${name}" id)
    string(APPEND blobs "EMBED(${id}, \"${arg_FOLDER}/${name}\")\n")
    string(APPEND rows "    {\"${arg_TYPE}\", \"${name}\", ${id}, ${id}_end},\n")
    list(APPEND files ${arg_FOLDER}/${name})
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/resources.cpp.in ${source} @ONLY)
  # Every module's table has the same name, which AddressSanitizer would take for a mistake.
  set_source_files_properties(${source} PROPERTIES
    OBJECT_DEPENDS "${files}" COMPILE_OPTIONS -fno-sanitize=address)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# kov_embed_version(TARGET): gives a program its version resource.
function(kov_embed_version target)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.in version @ONLY)
  kov_embed(${target} TYPE VERSION FOLDER ${CMAKE_CURRENT_BINARY_DIR} NAMES version)
  target_link_options(${target} PRIVATE LINKER:--export-dynamic-symbol=kov_resources)
endfunction()

# What mkdata makes for the build itself, such as resources to embed.
set(KOV_WORK_DIR ${PROJECT_BINARY_DIR}/tools/mkdata/work)
foreach(id RANGE 101 138)
  list(APPEND KOV_CONTROL_ART ${id})
endforeach()

# kov_embed_control_art(TARGET): the control art, as RCDATA resources named "101" to "138".
function(kov_embed_control_art target)
  kov_embed(${target} TYPE RCDATA FOLDER ${KOV_WORK_DIR} NAMES ${KOV_CONTROL_ART})
  add_dependencies(${target} data_controls)
endfunction()
