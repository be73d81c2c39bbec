#!/usr/bin/env bash
# Installs the build into a fresh package folder and checks its layout.
# Arguments: cmake, build folder, package folder.
set -eu
cmake=$1 build=$2 package=$3

rm -rf "$package"
"$cmake" --install "$build" --prefix "$package" >/dev/null

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for file in bin/DataProvider.dll bin/DataModel.dll bin/inventory.exe bin/libgcc_s_dw2-1.dll \
            bin/DataProvider.dll.debug bin/DataModel.dll.debug bin/inventory.exe.debug \
            bin/libstdc++-6.dll bin/libwinpthread-1.dll lib/DataProvider.lib lib/DataModel.lib \
            lib/libframework.a lib/libTavrinErrors.a \
            lib/cmake/DataProvider/DataProviderConfig.cmake \
            lib/cmake/DataProvider/DataProviderConfigVersion.cmake \
            lib/cmake/DataProvider/DataProviderTargets.cmake \
            include/DataProvider/provider/IDataProvider.h include/DataProvider/provider/DataProvider.h \
            include/DataProvider/provider/ProviderApi.h include/DataProvider/model/MachineInfo.h \
            include/DataProvider/model/IDeviceManager.h include/DataProvider/framework/CString.h \
            include/DataProvider/native/core/Exception.h; do
  [ -f "$package/$file" ] || fail "missing $file"
done

# Only the public headers of the interface and the data model, and what they include, all in the
# package's own folder include/DataProvider (nothing straight in include/, where other packages'
# model/ or native/ would collide).
while IFS= read -r header; do
  case "$header" in
    DataProvider/provider/IDataProvider.h | DataProvider/provider/DataProvider.h) ;;
    DataProvider/provider/ProviderApi.h | DataProvider/model/*.h) ;;
    DataProvider/framework/CString.h | DataProvider/framework/CTime.h | DataProvider/native/core/Exception.h) ;;
    *) fail "not a public header: include/$header" ;;
  esac
done < <(cd "$package/include" && find . -type f | sed 's|^\./||')

# The package's include directory is include/DataProvider, so consumers keep their #include lines.
grep -q '_IMPORT_PREFIX}/include/DataProvider"' "$package/lib/cmake/DataProvider/DataProviderTargets.cmake" ||
  fail "the package's include directory is not include/DataProvider"

# Nothing else in bin/ than the modules, their debug information and the runtime: no test programs.
extra=$(cd "$package/bin" && ls | grep -vxE '(DataProvider\.dll|DataModel\.dll|inventory\.exe)(\.debug)?|libgcc_s_dw2-1\.dll|libstdc\+\+-6\.dll|libwinpthread-1\.dll' || true)
[ -z "$extra" ] || fail "unexpected in bin/: $extra"

[ "$failed" = 0 ] && echo "package installed in $package"
exit "$failed"
