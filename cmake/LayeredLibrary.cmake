# The floors of the house. A folder of native/ or host/ is one static library that names the
# folders it stands on; before it compiles, cmake/CheckIncludes.cmake reads its files, and an
# include of a folder of the same room that it does not stand on (directly or through another)
# fails the build. So no arrow runs back up a floor.
#
# tavrin_layered_library(TARGET FOLDER [PURE] [CONFINED] [DEPENDS folders...]
#                        [LIBRARIES libraries...] [EXCLUDE files...]):
#   FOLDER     the folder, from the source root ("native/core", "host/reports")
#   DEPENDS    the folders it stands on, declared before it (their libraries are linked publicly)
#   LIBRARIES  what else its code links publicly (system libraries, the product's modules)
#   CONFINED   its files include nothing outside their own room (native/ includes native/ only)
#   PURE       its files include the standard C++ library's headers alone, no platform header, so
#              that it also builds natively
#   EXCLUDE    sources of the folder that are not part of the library (a program's main)
# A folder without sources yet is declared (others may stand on it) and makes no library.
function(tavrin_layered_library target folder)
  cmake_parse_arguments(L "PURE;CONFINED" "" "DEPENDS;LIBRARIES;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()

  # The folders this one may include: itself and everything below the folders it stands on.
  set(allowed ${folder})
  set(libraries)
  foreach(dependency IN LISTS L_DEPENDS)
    get_property(declared GLOBAL PROPERTY TAVRIN_LAYER_TARGET_${dependency} SET)
    if(NOT declared)
      message(FATAL_ERROR "${folder} stands on ${dependency}, which is not declared before it")
    endif()
    get_property(below GLOBAL PROPERTY TAVRIN_LAYER_REACH_${dependency})
    get_property(library GLOBAL PROPERTY TAVRIN_LAYER_TARGET_${dependency})
    list(APPEND allowed ${below})
    list(APPEND libraries ${library})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TAVRIN_LAYER_REACH_${folder} ${allowed})
  if(NOT sources)
    set_property(GLOBAL PROPERTY TAVRIN_LAYER_TARGET_${folder} "")
    return()
  endif()
  set_property(GLOBAL PROPERTY TAVRIN_LAYER_TARGET_${folder} ${target})

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${libraries} ${L_LIBRARIES})

  # Lists travel to the script joined by "|".
  string(MAKE_C_IDENTIFIER ${folder} stamp_name)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${stamp_name}.includes)
  list(JOIN allowed "|" allowed_text)
  set(files ${sources} ${headers})
  list(JOIN files "|" files_text)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed_text} -DPURE=${L_PURE}
            -DCONFINED=${L_CONFINED} -DSTAMP=${stamp} -DFILES=${files_text}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${headers} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${folder}" VERBATIM)
  add_custom_target(${target}Includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}Includes)
endfunction()
