# Operating-system identification. OSProbe prints what the library makes of the running Windows
# version; OSTests checks the display text and version record from tables, and runs
# the probe under each Windows version Wine can report to one program.
add_executable(OSProbe ${CMAKE_CURRENT_LIST_DIR}/OSProbe.cpp ${CMAKE_CURRENT_LIST_DIR}/OSRecordText.cpp)
target_link_libraries(OSProbe PRIVATE TavrinNative)

tavrin_add_test(OSTests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OSDisplayTextTests.cpp ${CMAKE_CURRENT_LIST_DIR}/OSVersionRecordTests.cpp
          ${CMAKE_CURRENT_LIST_DIR}/OSServicesTests.cpp ${CMAKE_CURRENT_LIST_DIR}/OSRecordText.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NativeSystemInfoTests.cpp)
add_dependencies(OSTests OSProbe)
