# Operating-system identification. OSProbe prints what the library makes of the running Windows
# version; OSTests checks the display text and version record from tables, and runs the probe
# under each Windows version Wine can report to one program.
add_executable(OSProbe OSProbe.cpp OSRecordText.cpp)
target_link_libraries(OSProbe PRIVATE TavrinNative)

tavrin_add_test(OSTests
  SOURCES OSDisplayTextTests.cpp OSVersionRecordTests.cpp OSServicesTests.cpp OSRecordText.cpp)
add_dependencies(OSTests OSProbe)
