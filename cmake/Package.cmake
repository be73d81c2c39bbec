# The package a host project builds against. `cmake --install` gives:
#   bin/      DataProvider.dll, DataModel.dll, the shared GCC runtime, inventory.exe, and the
#             modules' debug information (<module>.debug)
#   lib/      the import libraries DataProvider.lib and DataModel.lib, the static libraries the
#             public headers need (framework: CString; TavrinErrors: the exception classes), and
#             cmake/DataProvider/, the package configuration for find_package(DataProvider)
#   include/DataProvider/  the public headers of the interface and the data model, at the paths
#             they include each other by (provider/, model/, framework/, native/core/). They sit
#             in a folder of the package's own, so that folders named model/ or native/ of other
#             packages installed to the same prefix do not collide; the package's include
#             directory points at it, so a consumer writes #include "provider/DataProvider.h".
include(CMakePackageConfigHelpers)

# A host throws Tavrin::Native::OperationCanceledException from its cancel callback and catches
# the library's exceptions: their constructors live in this small library, so that a host needs
# nothing else of Tavrin::Native.
add_library(TavrinErrors STATIC ${CMAKE_SOURCE_DIR}/native/core/Exception.cpp
                                ${CMAKE_SOURCE_DIR}/native/core/SystemErrorText.cpp
                                ${CMAKE_SOURCE_DIR}/native/core/NUniqueHandle.cpp)
target_include_directories(TavrinErrors PRIVATE ${CMAKE_SOURCE_DIR})

# While building, the targets include from the source tree; once installed, from
# include/DataProvider.
set(package_include_dir include/DataProvider)
foreach(target DataProvider DataModel framework TavrinErrors)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
    "$<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>;$<INSTALL_INTERFACE:${package_include_dir}>")
endforeach()
# The framework's class and member names follow the Windows API's wide names (FindNextFileW):
# a host compiles with UNICODE as the libraries were. In this build every target has it already.
target_compile_definitions(framework INTERFACE $<INSTALL_INTERFACE:UNICODE> $<INSTALL_INTERFACE:_UNICODE>)
target_link_libraries(DataProvider INTERFACE $<INSTALL_INTERFACE:DataProvider::TavrinErrors>)

install(TARGETS DataProvider DataModel framework TavrinErrors EXPORT DataProviderTargets
        RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)
install(TARGETS inventory RUNTIME DESTINATION bin)
# The debug information of the modules, which their .gnu_debuglink sections name.
install(FILES $<TARGET_FILE:DataProvider>.debug $<TARGET_FILE:DataModel>.debug $<TARGET_FILE:inventory>.debug
        DESTINATION bin)
install(PROGRAMS ${TAVRIN_RUNTIME_PATHS} DESTINATION bin)

file(GLOB model_headers ${CMAKE_SOURCE_DIR}/model/*.h)
install(FILES ${model_headers} DESTINATION ${package_include_dir}/model)
install(FILES provider/IDataProvider.h provider/DataProvider.h provider/ProviderApi.h
        DESTINATION ${package_include_dir}/provider)
install(FILES framework/CString.h framework/CTime.h DESTINATION ${package_include_dir}/framework)
install(FILES native/core/Exception.h DESTINATION ${package_include_dir}/native/core)

set(package_dir lib/cmake/DataProvider)
install(EXPORT DataProviderTargets NAMESPACE DataProvider:: DESTINATION ${package_dir})
configure_package_config_file(cmake/DataProviderConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package-config/DataProviderConfig.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package-config/DataProviderConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package-config/DataProviderConfig.cmake
              ${CMAKE_BINARY_DIR}/package-config/DataProviderConfigVersion.cmake
              cmake/i686-w64-mingw32.cmake
        DESTINATION ${package_dir})
