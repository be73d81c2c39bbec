# The GCC runtime is shared by every module (an exception must unwind from one DLL into another,
# which needs one shared libgcc), so its DLLs sit next to the programs.
set(TAVRIN_RUNTIME_DLLS libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
set(TAVRIN_RUNTIME_PATHS "")
file(MAKE_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
foreach(dll IN LISTS TAVRIN_RUNTIME_DLLS)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "Runtime DLL ${dll} not found (compiler answered '${dll_path}')")
  endif()
  # The copies carry no debug information. Wine reads every section of an image into memory when
  # it loads it, debug sections included (a run of inventory.exe --version read 28 MB before
  # main): libstdc++'s 18 MB of debug information would be read at the start of every program.
  set(copy "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${dll}")
  if(NOT EXISTS "${copy}" OR "${dll_path}" IS_NEWER_THAN "${copy}")
    execute_process(COMMAND ${CMAKE_STRIP} --strip-debug -o "${copy}" "${dll_path}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND TAVRIN_RUNTIME_PATHS "${copy}")
endforeach()
