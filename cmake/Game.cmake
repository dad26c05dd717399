# Helpers shared by every subsystem folder.
#
# Each subsystem folder is one static library built from every source file in
# the folder (sub-folders included).  Script functions, classes and console
# types register through static records, so programs link the engine with
# game_link_engine(), which takes every library whole: no record is dropped.
# Observable orders never depend on link order: the console sorts what the
# records register.

set_property(GLOBAL PROPERTY GAME_ENGINE_LIBS "")

function(game_subsystem name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs AND NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine ${ARG_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY GAME_ENGINE_LIBS ${name})
endfunction()

# Link the whole engine into a program, test or tool.
function(game_link_engine target)
  get_property(libs GLOBAL PROPERTY GAME_ENGINE_LIBS)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs}>")
  foreach(lib ${libs})
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      target_link_libraries(${target} PRIVATE ${deps})
    endif()
  endforeach()
endfunction()
