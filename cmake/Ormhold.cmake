# Helpers shared by every subsystem folder, test suite and tool.
#
# A subsystem is an object library named ormhold_<name>. The libraries sit on
# the layers that src/CMakeLists.txt declares with ormhold_layer, from the
# bottom up: a library depends only on libraries of its own layer or below,
# and the libraries of one layer form no cycle. scripts/layers checks the
# includes of every file against that; ormhold_subsystem refuses a DEPENDS
# entry above its library here already.
#
# An executable links the objects of a subsystem and of everything it depends
# on, computed here from the DEPENDS lists.

include(GoogleTest)

set_property(GLOBAL PROPERTY ORMHOLD_SUBSYSTEMS "")
set_property(GLOBAL PROPERTY ORMHOLD_LAYER_COUNT 0)

# ormhold_layer(LAYER lib...): the next layer up and its libraries.
function(ormhold_layer LAYER)
  get_property(index GLOBAL PROPERTY ORMHOLD_LAYER_COUNT)
  foreach(lib IN LISTS ARGN)
    set_property(GLOBAL PROPERTY ORMHOLD_LAYER_OF_${lib} ${index})
    set_property(GLOBAL PROPERTY ORMHOLD_LAYER_NAME_${lib} ${LAYER})
  endforeach()
  math(EXPR index "${index} + 1")
  set_property(GLOBAL PROPERTY ORMHOLD_LAYER_COUNT ${index})
endfunction()

# ormhold_subsystem(NAME [SOURCES path...] [DEPENDS lib...] [PRIVATE lib...]
#                   [LIBS target...])
# SOURCES are files or folders below src/ (by default the folder of the
# calling CMakeLists.txt); a file belongs to the library with the longest
# SOURCES entry that leads to it, so a folder may hold several libraries and
# a library may take in a neighbouring folder. DEPENDS are libraries whose
# headers this library's headers include, PRIVATE those only its .cpp files
# use; a call up to a higher library goes through an interface that the
# higher one installs. The sources are gathered by ormhold_subsystem_sources once every library is
# declared.
function(ormhold_subsystem NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE;LIBS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "library ${NAME}: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_property(layer GLOBAL PROPERTY ORMHOLD_LAYER_OF_${NAME})
  if(layer STREQUAL "")
    message(FATAL_ERROR "library ${NAME} is on no layer of src/CMakeLists.txt")
  endif()
  foreach(dep IN LISTS ARG_DEPENDS ARG_PRIVATE)
    get_property(dep_layer GLOBAL PROPERTY ORMHOLD_LAYER_OF_${dep})
    if(dep_layer STREQUAL "")
      message(FATAL_ERROR "library ${NAME} depends on ${dep}, which is on no layer")
    endif()
    if(dep_layer GREATER layer)
      get_property(a GLOBAL PROPERTY ORMHOLD_LAYER_NAME_${NAME})
      get_property(b GLOBAL PROPERTY ORMHOLD_LAYER_NAME_${dep})
      message(FATAL_ERROR "library ${NAME} (${a} layer) depends on ${dep} (${b} layer) above it")
    endif()
  endforeach()
  if(NOT ARG_SOURCES)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(ARG_SOURCES ${folder})
  endif()
  add_library(ormhold_${NAME} OBJECT)
  target_include_directories(ormhold_${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_definitions(ormhold_${NAME} PUBLIC ORMHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_LIBS)
    target_link_libraries(ormhold_${NAME} PUBLIC ${ARG_LIBS})
  endif()
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(ormhold_${NAME} PUBLIC ormhold_${dep})
  endforeach()
  foreach(dep IN LISTS ARG_PRIVATE)
    target_link_libraries(ormhold_${NAME} PRIVATE ormhold_${dep})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_SUBSYSTEMS ${NAME})
  set_property(GLOBAL PROPERTY ORMHOLD_DEPS_${NAME} ${ARG_DEPENDS} ${ARG_PRIVATE})
  set_property(GLOBAL PROPERTY ORMHOLD_SOURCES_${NAME} ${ARG_SOURCES})
endfunction()

# Gives every library the .cpp and .c files it owns (see ormhold_subsystem).
function(ormhold_subsystem_sources)
  get_property(all GLOBAL PROPERTY ORMHOLD_SUBSYSTEMS)
  set(src ${PROJECT_SOURCE_DIR}/src)
  foreach(name IN LISTS all)
    get_property(entries GLOBAL PROPERTY ORMHOLD_SOURCES_${name})
    foreach(entry IN LISTS entries)
      list(APPEND owners "${entry}|${name}")
    endforeach()
  endforeach()
  foreach(name IN LISTS all)
    get_property(entries GLOBAL PROPERTY ORMHOLD_SOURCES_${name})
    set(sources "")
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${src}/${entry})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${src}/${entry}/*.cpp ${src}/${entry}/*.c)
      elseif(EXISTS ${src}/${entry})
        # A header stands in SOURCES for the check; only its .cpp is compiled.
        set(found "")
        if(entry MATCHES "\\.(cpp|c)$")
          set(found ${src}/${entry})
        endif()
      else()
        message(FATAL_ERROR "library ${name}: no ${entry} below src/")
      endif()
      foreach(file IN LISTS found)
        file(RELATIVE_PATH rel ${src} ${file})
        # The owner is the longest SOURCES entry leading to the file.
        set(best "")
        set(best_length -1)
        foreach(owner IN LISTS owners)
          string(REPLACE "|" ";" pair "${owner}")
          list(GET pair 0 prefix)
          list(GET pair 1 lib)
          string(LENGTH "${prefix}" length)
          if(length GREATER best_length)
            string(FIND "${rel}/" "${prefix}/" at)
            if(at EQUAL 0 OR rel STREQUAL prefix)
              set(best ${lib})
              set(best_length ${length})
            endif()
          endif()
        endforeach()
        if(best STREQUAL name)
          list(APPEND sources ${file})
        endif()
      endforeach()
    endforeach()
    if(NOT sources)
      # An empty library still exists so DEPENDS lists stay valid.
      set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    target_sources(ormhold_${name} PRIVATE ${sources})
  endforeach()
endfunction()

# A program of each library and its closure alone, with no code of its own:
# it links only when no object of the closure calls into a library above
# (a function a lower header declares but a higher library defines).
function(ormhold_link_checks)
  get_property(all GLOBAL PROPERTY ORMHOLD_SUBSYSTEMS)
  foreach(name IN LISTS all)
    add_executable(linkcheck_${name} ${PROJECT_SOURCE_DIR}/cmake/linkcheck.cpp)
    set_target_properties(linkcheck_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/linkcheck)
    ormhold_link(linkcheck_${name} ${name})
  endforeach()
endfunction()

# The subsystem and everything it depends on, transitively.
function(ormhold_closure OUT)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST done)
      continue()
    endif()
    list(APPEND done ${item})
    get_property(deps GLOBAL PROPERTY ORMHOLD_DEPS_${item})
    list(APPEND todo ${deps})
  endwhile()
  set(${OUT} ${done} PARENT_SCOPE)
endfunction()

# ormhold_link(TARGET sub...): links the objects of the subsystems and their closure.
function(ormhold_link TARGET)
  ormhold_closure(all ${ARGN})
  foreach(sub IN LISTS all)
    target_link_libraries(${TARGET} PRIVATE ormhold_${sub})
  endforeach()
endfunction()

# ormhold_link_all(TARGET): every subsystem, for the game itself.
function(ormhold_link_all TARGET)
  get_property(all GLOBAL PROPERTY ORMHOLD_SUBSYSTEMS)
  ormhold_link(${TARGET} ${all})
endfunction()

# gtest_discover_tests flattens list-valued PROPERTIES (only the first label
# and no environment at all survive), so the labels and the environment are
# set by a ctest script that runs after the discovered tests are added.
function(ormhold_discovered_test_properties TARGET LABELS ENV)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_properties.cmake)
  file(WRITE ${script}
    "if(${TARGET}_TESTS)\n"
    "  set_tests_properties(\${${TARGET}_TESTS} PROPERTIES LABELS [==[${LABELS}]==] ENVIRONMENT [==[${ENV}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Every test and benchmark program gets a fresh per-user data folder of its
# own (XDG_DATA_HOME) before its first static object is built.
set(ORMHOLD_TEMP_DATA_HOME ${PROJECT_SOURCE_DIR}/tests/support/TempDataHome.cpp)

# ormhold_test_suite(NAME [LINK sub...])
# tests/<NAME>/*.cpp become <NAME>_tests; tests/<NAME>/gl/*.cpp become
# <NAME>_gl_tests, which open OpenGL through SDL's offscreen driver. Leak
# checking is off for those alone, since the GL drivers leak on purpose.
# Both include from tests/ and link the shared code of tests/support/.
# Besides one ctest entry per test, each program runs once whole, shuffled
# with a fixed seed, as <program>.whole (label "whole"): state that one test
# leaves for the next shows there, not in a process of its own. WHOLE_EXCLUDE
# names tests (gtest patterns) that the whole run leaves out.
set(ORMHOLD_WHOLE_SUITE_SEED 1)
function(ormhold_whole_suite_test TARGET LABELS ENV EXCLUDE)
  set(filter "")
  if(EXCLUDE)
    list(JOIN EXCLUDE ":" patterns)
    set(filter "--gtest_filter=-${patterns}")
  endif()
  add_test(NAME ${TARGET}.whole
    COMMAND ${TARGET} --gtest_shuffle --gtest_random_seed=${ORMHOLD_WHOLE_SUITE_SEED} ${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${TARGET}.whole PROPERTIES LABELS "${LABELS};whole" ENVIRONMENT "${ENV}")
endfunction()

# ormhold_test_suite(NAME [LINK sub...] [WHOLE_EXCLUDE pattern...])
function(ormhold_test_suite NAME)
  cmake_parse_arguments(ARG "" "" "LINK;WHOLE_EXCLUDE" ${ARGN})
  if(NOT ARG_LINK)
    set(ARG_LINK ${NAME})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB gl_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gl/*.cpp)
  # A suite with the shell installs its layer links as the shell does.
  ormhold_closure(linked ${ARG_LINK})
  if("app" IN_LIST linked)
    foreach(list sources gl_sources)
      if(${list})
        list(APPEND ${list} ${PROJECT_SOURCE_DIR}/tests/support/InstallLayerLinks.cpp)
      endif()
    endforeach()
  endif()
  set(common_env
      "ORMHOLD_TEST_OUTPUT=${ORMHOLD_TEST_OUTPUT}"
      "ORMHOLD_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      "ORMHOLD_RUN_DIR=${ORMHOLD_RUN_DIR}"
      "ALSOFT_DRIVERS=null"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(sources)
    add_executable(${NAME}_tests ${sources} ${ORMHOLD_TEMP_DATA_HOME})
    ormhold_link(${NAME}_tests ${ARG_LINK})
    target_link_libraries(${NAME}_tests PRIVATE ormhold_test_support GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${NAME}_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    ormhold_discovered_test_properties(${NAME}_tests "${NAME}" "${common_env};SDL_VIDEODRIVER=offscreen")
    ormhold_whole_suite_test(${NAME}_tests "${NAME}" "${common_env};SDL_VIDEODRIVER=offscreen" "${ARG_WHOLE_EXCLUDE}")
  endif()
  if(gl_sources)
    add_executable(${NAME}_gl_tests ${gl_sources} ${ORMHOLD_TEMP_DATA_HOME})
    ormhold_link(${NAME}_gl_tests ${ARG_LINK})
    target_link_libraries(${NAME}_gl_tests PRIVATE ormhold_test_support_gl GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${NAME}_gl_tests
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(gl_env "${common_env};SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=0;LIBGL_ALWAYS_SOFTWARE=1")
    ormhold_discovered_test_properties(${NAME}_gl_tests "${NAME};gl" "${gl_env}")
    ormhold_whole_suite_test(${NAME}_gl_tests "${NAME};gl" "${gl_env}" "")
  endif()
endfunction()

# ormhold_tool(NAME sources... [LINK sub...]): a build-time tool in build/tools/.
function(ormhold_tool NAME)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  add_executable(${NAME} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)
  if(ARG_LINK)
    ormhold_link(${NAME} ${ARG_LINK})
  endif()
endfunction()

# ormhold_bench(NAME sources... [LINK sub...]): a Google Benchmark program in build/bench/.
function(ormhold_bench NAME)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  add_executable(${NAME} ${ARG_UNPARSED_ARGUMENTS} ${ORMHOLD_TEMP_DATA_HOME})
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  # bench/support/ holds what the programs share.
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  if(ARG_LINK)
    ormhold_link(${NAME} ${ARG_LINK})
  endif()
  target_link_libraries(${NAME} PRIVATE benchmark::benchmark)
endfunction()

# ormhold_generated_data(TARGET OUTPUTS file...): files a build-time tool makes
# below ${ORMHOLD_GENERATED_DATA} (build/generated-data/), packed with data/
# into the game's packages. Call it before data/ is configured (tools/ is).
# A build with ORMHOLD_TOOLS_FROM set to another built tree (the sanitizer
# build points at the normal one) builds no tools and generates nothing: it
# runs that tree's tools and packs that tree's generated data.
set(ORMHOLD_TOOLS_FROM "" CACHE PATH "A built tree whose tools and generated data this build reuses")
if(ORMHOLD_TOOLS_FROM)
  set(ORMHOLD_GENERATED_DATA ${ORMHOLD_TOOLS_FROM}/generated-data)
else()
  set(ORMHOLD_GENERATED_DATA ${PROJECT_BINARY_DIR}/generated-data)
endif()
set_property(GLOBAL PROPERTY ORMHOLD_GENERATED_DATA_FILES "")
set_property(GLOBAL PROPERTY ORMHOLD_GENERATED_DATA_TARGETS "")
function(ormhold_generated_data TARGET)
  cmake_parse_arguments(ARG "" "" "OUTPUTS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_GENERATED_DATA_FILES ${ARG_OUTPUTS})
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_GENERATED_DATA_TARGETS ${TARGET})
endfunction()
