# Shared compile settings and the helpers every folder uses to declare its target.

# The game's single-precision arithmetic must give the same results in every build:
# no fused multiply-add contraction and no fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
  if(QUILLORY_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
if(QUILLORY_BUILD_FUZZ)
  # Every library a fuzz target links is instrumented for coverage and checked by the sanitizers;
  # -O1 keeps the bounded runs short.
  add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -no-pie)
endif()
if(QUILLORY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Linked at a fixed address: a position-independent test executable carries millions of
  # relocations (the sanitizers' tables of every global and check site) that each of its many
  # short runs applies at start; without them it starts in about half the time and is nearly a
  # third smaller.
  add_link_options(-fsanitize=address,undefined -no-pie)
endif()
if(QUILLORY_SANITIZE OR QUILLORY_BUILD_FUZZ)
  # LLVM's linker links a sanitizer-built executable in a third of the time of the default one.
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld QUILLORY_HAVE_LLD)
  if(QUILLORY_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# quillory_layer(NAME ROOT <folder under src> [EXCLUDE <sub-folder> ...] [DEPS ...])
# One static library per layer, from every .cpp under its folder (recursively, less the excluded
# sub-folders, which are layers of their own). A layer sees only its own folder and the folders
# of the layers it links: each gets an include root of its own in the build tree that holds a
# link to its folder alone, so an include of a higher layer's header does not build.
function(quillory_layer name)
  cmake_parse_arguments(Q "" "ROOT" "EXCLUDE;DEPS;FILES" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${Q_ROOT})
  if(Q_FILES)
    set(srcs ${Q_FILES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(x ${Q_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${x}/")
    list(FILTER headers EXCLUDE REGEX "^${dir}/${x}/")
  endforeach()
  quillory_layer_files(${name} DIRS ${Q_ROOT} FILES ${srcs} ${headers})
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  quillory_layer_root(${root} ${Q_ROOT} ${dir})
  set_property(GLOBAL APPEND PROPERTY QUILLORY_LAYERS ${name})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${Q_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
endfunction()

# quillory_layer_files(NAME DIRS <folders under src> FILES <sources and headers>)
# What the include check reads of a layer: its folders and every file in them.
function(quillory_layer_files name)
  cmake_parse_arguments(Q "" "" "DIRS;FILES" ${ARGN})
  set_property(GLOBAL PROPERTY QUILLORY_LAYER_DIRS_${name} ${Q_DIRS})
  set_property(GLOBAL PROPERTY QUILLORY_LAYER_FILES_${name} ${Q_FILES})
endfunction()

# quillory_layer_deps(<layer> <out var>): what the layer links (empty when nothing).
function(quillory_layer_deps layer out)
  get_target_property(type ${layer} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(deps ${layer} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${layer} LINK_LIBRARIES)
  endif()
  if(NOT deps)
    set(deps)
  endif()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# quillory_check_layers(<picture file>)
# The layers in the order they were declared are the bottom-up order: a layer may link only
# layers declared before it, so the link graph has no upward edge (checked here, at configure
# time). Writes the graph as a Mermaid picture, which docs/architecture.md shows; a test keeps
# the two the same.
function(quillory_check_layers out)
  get_property(layers GLOBAL PROPERTY QUILLORY_LAYERS)
  set(seen)
  set(edges)
  foreach(layer ${layers})
    quillory_layer_deps(${layer} deps)
    foreach(dep ${deps})
      if(NOT dep MATCHES "^quillory_")
        continue()
      endif()
      list(FIND seen ${dep} below)
      if(below EQUAL -1)
        message(FATAL_ERROR "Layer ${layer} links ${dep}, which is not below it")
      endif()
      string(REPLACE "quillory_" "" a ${layer})
      string(REPLACE "quillory_" "" b ${dep})
      list(APPEND edges "    ${a} --> ${b}")
    endforeach()
    list(APPEND seen ${layer})
  endforeach()
  quillory_check_includes(${PROJECT_BINARY_DIR}/layer-includes.cmake)
  set(text "```mermaid\ngraph TD\n")
  foreach(e ${edges})
    string(APPEND text "${e}\n")
  endforeach()
  string(APPEND text "```\n")
  file(WRITE ${out} "${text}")
endfunction()

# quillory_check_includes(<manifest>)
# Writes the layers' folders, files and allowed layers (each layer with everything it links,
# directly or not) to <manifest>, then checks every file's includes against them
# (cmake/CheckLayerIncludes.cmake); a test runs the same check on the same manifest.
function(quillory_check_includes manifest)
  get_property(layers GLOBAL PROPERTY QUILLORY_LAYERS)
  set(text "set(QL_SRC [==[${PROJECT_SOURCE_DIR}/src]==])\n")
  set(names)
  foreach(layer ${layers})
    quillory_layer_deps(${layer} deps)
    set(allowed ${layer})
    foreach(dep ${deps})
      if(dep MATCHES "^quillory_")
        list(APPEND allowed ${_closure_${dep}})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set(_closure_${layer} ${allowed})
    get_property(dirs GLOBAL PROPERTY QUILLORY_LAYER_DIRS_${layer})
    get_property(files GLOBAL PROPERTY QUILLORY_LAYER_FILES_${layer})
    list(APPEND names ${layer})
    string(APPEND text "set(QL_${layer}_DIRS [==[${dirs}]==])\n"
                       "set(QL_${layer}_ALLOWED [==[${allowed}]==])\n"
                       "set(QL_${layer}_FILES [==[${files}]==])\n")
  endforeach()
  string(APPEND text "set(QL_LAYERS [==[${names}]==])\n")
  file(WRITE ${manifest} "${text}")
  set(MANIFEST ${manifest})
  include(${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
endfunction()

# Makes ROOT/<rel> a link to DIR (the parent folders of <rel> are real folders).
function(quillory_layer_root root rel dir)
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
endfunction()

# quillory_tests(NAME DIR <dir> [COST <n>] DEPS ...)
# One test executable per test folder; each TEST becomes a CTest entry. COST: how much longer than
# most its tests run, for ctest to start them earlier (it has no timings of its own in a new tree).
function(quillory_tests name)
  cmake_parse_arguments(Q "" "DIR;COST" "DEPS" ${ARGN})
  if(NOT Q_COST)
    set(Q_COST 0)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${Q_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/TestScratch.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${Q_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUILLORY_TEST_DATA_DIR="${Q_DIR}"
    QUILLORY_ASSET_DIR="${QUILLORY_ASSET_DIR}"
    QUILLORY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${Q_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${name} COST ${Q_COST})
endfunction()
