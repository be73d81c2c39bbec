# Delay-loaded system DLLs. A module that links Delay::<name> in place of <name> loads that DLL at
# its first call instead of at start-up: the user interface, COM and shell DLLs (and the DLLs
# they load in turn) then cost nothing in a run that never calls them.
#
# The delay-import library is made at configure time from the toolchain's own import library:
# every name it imports becomes a line of a module definition, and dlltool makes a delay-import
# library of that. The delay-load helper comes with the MinGW-w64 runtime.
#
# Each library's functions are declared without dllimport where it is linked (the macro beside
# its name is the headers' switch for that). A dllimport call goes through the import slot
# alone, and GNU ld leaves out the code of an import member whose own symbol nobody calls; in a
# delay-import library that code is the thunk that loads the DLL, and the slot starts out
# pointing at it. A plain call names the thunk, so it is kept. winhttp.h declares its functions
# without dllimport already, so winhttp has no switch.
set(TAVRIN_DELAY_LOADED user32:_USER32_ ole32:_OLE32_ shell32:_SHELL32_ shlwapi:_SHLWAPI_ winhttp:)

find_program(TAVRIN_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)
find_program(TAVRIN_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
set(delay_folder ${CMAKE_BINARY_DIR}/delayload)
file(MAKE_DIRECTORY ${delay_folder})

foreach(entry IN LISTS TAVRIN_DELAY_LOADED)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 plain_declarations)
  find_library(import_${name} NAMES lib${name}.a REQUIRED NO_CACHE)
  set(definition ${delay_folder}/${name}.def)
  set(library ${delay_folder}/lib${name}_delay.a)
  if(NOT EXISTS ${library} OR ${import_${name}} IS_NEWER_THAN ${library})
    execute_process(COMMAND ${TAVRIN_NM} ${import_${name}} OUTPUT_VARIABLE symbols ERROR_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
    # "00000000 I __imp__Name@8" names one import; the definition keeps "Name@8", and dlltool's -k
    # drops the "@8" from the name looked up in the DLL.
    string(REGEX MATCHALL " I __imp__[^\n]+" imports "${symbols}")
    list(TRANSFORM imports REPLACE " I __imp__" "")
    list(REMOVE_DUPLICATES imports)
    list(JOIN imports "\n" exports)
    file(WRITE ${definition} "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${TAVRIN_DLLTOOL} -k -d ${definition} -y ${library} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  add_library(Delay::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(Delay::${name} PROPERTIES IMPORTED_LOCATION ${library}
                                                  INTERFACE_COMPILE_DEFINITIONS "${plain_declarations}")
endforeach()
