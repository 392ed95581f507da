# Shared build settings: framework switches, strict warnings for our own sources, and one
# headless framework library shared by the host, the tools, the tests and the benchmarks.

# What every target that compiles framework code needs on this platform.
set(LUMORA_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# A debug build routes every framework assertion through the logger, where the test programs
# turn it into a failure.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND LUMORA_JUCE_DEFINITIONS JUCE_LOG_ASSERTIONS=1)
endif()

set(LUMORA_STRICT_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wconversion -Wno-sign-conversion -Werror)

# Warnings as errors apply to our own files only; the framework is seen as system headers so its
# own warnings (GCC 12's -Wdangling-pointer in juce_ListenerList.h) do not stop the build.
function(lumora_strict target)
  target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
  get_target_property(_sources ${target} SOURCES)
  foreach(_src IN LISTS _sources)
    if(_src MATCHES "\\.(cpp|cc|cxx)$" AND NOT _src MATCHES "juce_|BinaryData")
      set_source_files_properties(${_src} TARGET_DIRECTORY ${target}
                                  PROPERTIES COMPILE_OPTIONS "${LUMORA_STRICT_WARNINGS}")
    endif()
  endforeach()
endfunction()

# Framework modules for everything that is not the plug-in itself. The plug-in's shared code
# compiles its own copy with the client settings; this one can host VST3 modules.
add_library(lumora_juce STATIC)
target_link_libraries(lumora_juce
  PRIVATE
    juce::juce_audio_utils
    juce::juce_dsp
    juce::juce_opengl
  PUBLIC
    juce::juce_recommended_config_flags
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
target_compile_definitions(lumora_juce
  PUBLIC
    ${LUMORA_JUCE_DEFINITIONS}
    JUCE_PLUGINHOST_VST3=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  INTERFACE
    $<TARGET_PROPERTY:lumora_juce,COMPILE_DEFINITIONS>)
target_include_directories(lumora_juce
  SYSTEM INTERFACE
    $<TARGET_PROPERTY:lumora_juce,INCLUDE_DIRECTORIES>)
set_target_properties(lumora_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# A GoogleTest executable on the shared test entry point, registered with ctest.
#   lumora_add_test(<name> [PLUGIN] SOURCES <files...> [LIBRARIES <libs...>])
# PLUGIN links the plug-in's shared code (and borrows its framework settings) instead of the
# headless framework library.
function(lumora_add_test name)
  cmake_parse_arguments(ARG "PLUGIN" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/tests/common/TestMain.cpp")
  if(ARG_PLUGIN)
    target_link_libraries(${name} PRIVATE Lumora318)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:Lumora318,COMPILE_DEFINITIONS>)
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:Lumora318,INCLUDE_DIRECTORIES>)
  else()
    target_link_libraries(${name} PRIVATE lumora_juce)
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} lumora_x11 GTest::gtest GTest::gmock)
  lumora_strict(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()
