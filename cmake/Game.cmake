# Helpers shared by every subsystem folder.
#
# Each subsystem folder is one static library built from every source file in
# the folder (sub-folders included, except those that hold a library of their
# own).  A library names the engine libraries it
# uses in LIBS, and it may only name libraries made before it: the
# add_subdirectory order of the top CMakeLists.txt is the order of the layers
# (tests/layering/check_layers.py holds the same order for the includes).
#
#   game_subsystem(engine_audio LIBS engine_platformSDL engine_console)
#
# Script functions, classes and console types register through static
# records, so an engine library is always linked whole, by a library that
# uses it and by every program: no record is dropped.  Observable orders never
# depend on link order: the console sorts what the records register.

set_property(GLOBAL PROPERTY GAME_ENGINE_LIBS "")

function(game_subsystem name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A sub-folder with a CMakeLists.txt of its own is a library of its own
  # (engine/game/fx inside engine/game).
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${sub}/")
  endforeach()
  if(NOT srcs AND NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine ${ARG_INCLUDES})
  get_property(made GLOBAL PROPERTY GAME_ENGINE_LIBS)
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^(engine|game)_")
      if(NOT lib IN_LIST made)
        message(FATAL_ERROR "${name} links ${lib}, which is not a layer below it: "
                            "a library may only use the engine libraries made before it")
      endif()
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${name} PUBLIC ${lib})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GAME_ENGINE_LIBS ${name})
endfunction()

# Link engine libraries (and, through them, every library they use) into a
# program, test or tool.  Without names: the whole engine.  The libraries are
# named top layer first, so that the link line holds each one once, after
# every library that uses it.
function(game_link_engine target)
  set(libs ${ARGN})
  if(NOT libs)
    get_property(libs GLOBAL PROPERTY GAME_ENGINE_LIBS)
    list(REVERSE libs)
  endif()
  foreach(lib ${libs})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# Programs of this folder, made after the call, take the C++ runtime
# (libstdc++, libgcc) from its static archives where GAME_STATIC_RUNTIME is
# set.  Libraries they open later (FLTK, Mesa) bring their own shared copy,
# which stays theirs: no C++ object or exception crosses into them.
macro(game_static_cxx_runtime)
  if(GAME_STATIC_RUNTIME)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static-libstdc++>"
                     "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-static-libgcc>")
  endif()
endmacro()
