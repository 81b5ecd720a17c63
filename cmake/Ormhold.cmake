# Helpers shared by every subsystem folder, test suite and tool.
#
# A subsystem is an object library named ormhold_<name> built from every .cpp
# below src/<name>/. Subsystems call each other in both directions, so an
# executable links the objects of a subsystem and of everything it depends on,
# computed here from the DEPENDS lists.

include(GoogleTest)

set_property(GLOBAL PROPERTY ORMHOLD_SUBSYSTEMS "")

# ormhold_subsystem(NAME [DEPENDS sub...] [LIBS target...])
function(ormhold_subsystem NAME)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A subfolder with a CMakeLists.txt of its own is a subsystem of its own.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${nested_dir}/")
  endforeach()
  if(NOT sources)
    # An empty folder still makes a (placeholder) library so DEPENDS lists stay valid.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(ormhold_${NAME} OBJECT ${sources})
  target_include_directories(ormhold_${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_definitions(ormhold_${NAME} PUBLIC ORMHOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_LIBS)
    target_link_libraries(ormhold_${NAME} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_SUBSYSTEMS ${NAME})
  set_property(GLOBAL PROPERTY ORMHOLD_DEPS_${NAME} ${ARG_DEPENDS})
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
set(ORMHOLD_GENERATED_DATA ${PROJECT_BINARY_DIR}/generated-data)
set_property(GLOBAL PROPERTY ORMHOLD_GENERATED_DATA_FILES "")
set_property(GLOBAL PROPERTY ORMHOLD_GENERATED_DATA_TARGETS "")
function(ormhold_generated_data TARGET)
  cmake_parse_arguments(ARG "" "" "OUTPUTS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_GENERATED_DATA_FILES ${ARG_OUTPUTS})
  set_property(GLOBAL APPEND PROPERTY ORMHOLD_GENERATED_DATA_TARGETS ${TARGET})
endfunction()
