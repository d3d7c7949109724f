# Compiler flags shared by every target, and the helpers that declare modules and tests.

add_library(qr_flags INTERFACE)
target_compile_options(qr_flags INTERFACE -Wall -Wextra -Wpedantic)
if(QR_WERROR)
  target_compile_options(qr_flags INTERFACE -Werror)
endif()
if(QR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qr_module(NAME folder/prefix SOURCES ... DEPS ...): one static library per engine or game module.
# Include paths are rooted at the repository, so code includes "engine/core/world.h".
function(qr_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC qr_flags ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# qr_test(NAME LABEL label SOURCES ... DEPS ...): one GoogleTest binary registered with CTest.
function(qr_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
  # A test whose source is missing would silently not run: that is a configure error.
  foreach(source ${ARG_SOURCES})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${name}: ${source} is missing")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE qr_flags qr_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
