# The debug information of a shipped module goes to a file of its own beside it, <module>.debug,
# which the module names in a .gnu_debuglink section, so debuggers still find it. The module
# itself stays small: Wine reads every section of an image when it loads it (see Runtime.cmake),
# and the debug sections are 90 % of a module built with -g.
function(tavrin_split_debug_info target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
