# NPath: texts and components, and the paths of real files, folders and modules.
add_library(PathTestModule SHARED ${CMAKE_CURRENT_LIST_DIR}/PathTestModule.c)
set_target_properties(PathTestModule PROPERTIES PREFIX "")

tavrin_add_test(PathTests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PathTextTests.cpp ${CMAKE_CURRENT_LIST_DIR}/PathFileTests.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TempFolderTests.cpp)
add_dependencies(PathTests PathTestModule)
