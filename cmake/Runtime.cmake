# The GCC runtime is shared by every module (an exception must unwind from one DLL into another,
# which needs one shared libgcc), so its DLLs sit next to the programs.
set(TAVRIN_RUNTIME_DLLS libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
set(TAVRIN_RUNTIME_PATHS "")
foreach(dll IN LISTS TAVRIN_RUNTIME_DLLS)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "Runtime DLL ${dll} not found (compiler answered '${dll_path}')")
  endif()
  file(COPY "${dll_path}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  list(APPEND TAVRIN_RUNTIME_PATHS "${dll_path}")
endforeach()
