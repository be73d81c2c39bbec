# tavrin_native_library(FOLDER [PURE] [DEPENDS folders...] [LIBRARIES libraries...]): the static
# library Tavrin<Folder> of native/FOLDER's sources. It links the libraries of the folders it
# stands on and the system libraries its calls need. Its files may include the headers of their
# own folder and of every folder below it, nothing else of native/; a PURE folder includes the
# standard C++ library's headers alone (no platform header), so that it also builds natively.
# A folder without sources yet is left out until its first file arrives.
function(tavrin_native_library folder)
  cmake_parse_arguments(N "PURE" "" "DEPENDS;LIBRARIES" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  string(SUBSTRING ${folder} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${folder} 1 -1 rest)
  set(target Tavrin${first}${rest})

  # The folders this one may include: itself and everything below the folders it stands on.
  set(allowed ${folder})
  set(libraries)
  foreach(dependency IN LISTS N_DEPENDS)
    get_property(below GLOBAL PROPERTY TAVRIN_NATIVE_REACH_${dependency})
    get_property(declared GLOBAL PROPERTY TAVRIN_NATIVE_TARGET_${dependency} SET)
    if(NOT declared)
      message(FATAL_ERROR "native/${folder} stands on native/${dependency}, which is not declared before it")
    endif()
    get_property(library GLOBAL PROPERTY TAVRIN_NATIVE_TARGET_${dependency})
    list(APPEND allowed ${below})
    list(APPEND libraries ${library})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TAVRIN_NATIVE_REACH_${folder} ${allowed})
  if(NOT sources)
    set_property(GLOBAL PROPERTY TAVRIN_NATIVE_TARGET_${folder} "")
    return()
  endif()
  set_property(GLOBAL PROPERTY TAVRIN_NATIVE_TARGET_${folder} ${target})

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${libraries} ${N_LIBRARIES})

  # Lists travel to the script joined by "|".
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${folder}.includes)
  list(JOIN allowed "|" allowed_text)
  set(files ${sources} ${headers})
  list(JOIN files "|" files_text)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed_text} -DPURE=${N_PURE} -DSTAMP=${stamp}
            -DFILES=${files_text} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${headers} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of native/${folder}" VERBATIM)
  add_custom_target(${target}Includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}Includes)

  set(TAVRIN_NATIVE_LIBRARIES ${TAVRIN_NATIVE_LIBRARIES} ${target} PARENT_SCOPE)
endfunction()
