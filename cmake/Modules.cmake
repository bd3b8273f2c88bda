# A module is every .cpp under one folder; a folder without sources is an interface library,
# so the dependency graph stays the same while subsystems are still empty.
set(CC_MODULES "" CACHE INTERNAL "")

function(cc_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} Threads::Threads)
  endif()
  set(CC_MODULES ${CC_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# One test program per folder under tests/ that holds .cpp files; window tests carry the label
# "window" and need a display (make test runs CTest under xvfb-run).
function(cc_tests)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" exe "test_${rel}")
    file(GLOB sources CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${exe} ${sources})
    cc_module_for_path(${rel} mod)
    target_link_libraries(${exe} PRIVATE ${mod} PkgConfig::httplib GTest::gtest GTest::gmock
                                         GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE CASECRAFT_CONTENT_DIR="${CMAKE_BINARY_DIR}/content"
                                              CASECRAFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              CASECRAFT_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "CASECRAFT_CONTENT_DIR=${CMAKE_BINARY_DIR}/content")
  endforeach()
endfunction()

# The module a test or benchmark folder exercises: engine/<m>/... -> <m>, game/<s>/... -> game_<s>,
# assets/... -> content_builders, anything else (e2e, tools) -> every module.
function(cc_module_for_path rel out)
  string(REPLACE "/" ";" parts "${rel}")
  list(LENGTH parts n)
  set(top "")  # a program at the top of the folder (the whole game's) has no first part
  if(n GREATER 0)
    list(GET parts 0 top)
  endif()
  if(top STREQUAL "engine" AND n GREATER 1)
    list(GET parts 1 m)
    set(${out} ${m} PARENT_SCOPE)
  elseif(top STREQUAL "game" AND n GREATER 1)
    list(GET parts 1 m)
    set(${out} game_${m} PARENT_SCOPE)
  elseif(top STREQUAL "assets")
    set(${out} content_builders PARENT_SCOPE)
  else()
    set(${out} cc_all PARENT_SCOPE)
  endif()
endfunction()
