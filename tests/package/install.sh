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
            bin/libstdc++-6.dll bin/libwinpthread-1.dll lib/DataProvider.lib lib/DataModel.lib \
            lib/libframework.a lib/libTavrinErrors.a \
            lib/cmake/DataProvider/DataProviderConfig.cmake \
            lib/cmake/DataProvider/DataProviderConfigVersion.cmake \
            lib/cmake/DataProvider/DataProviderTargets.cmake \
            include/provider/IDataProvider.h include/provider/DataProvider.h \
            include/provider/ProviderApi.h include/model/MachineInfo.h include/model/IDeviceManager.h \
            include/framework/CString.h include/native/core/Exception.h; do
  [ -f "$package/$file" ] || fail "missing $file"
done

# Only the public headers of the interface and the data model, and what they include.
while IFS= read -r header; do
  case "$header" in
    provider/IDataProvider.h | provider/DataProvider.h | provider/ProviderApi.h) ;;
    model/*.h | framework/CString.h | framework/CTime.h | native/core/Exception.h) ;;
    *) fail "not a public header: include/$header" ;;
  esac
done < <(cd "$package/include" && find . -type f | sed 's|^\./||')

# Nothing else in bin/: no test programs.
extra=$(cd "$package/bin" && ls | grep -vxE 'DataProvider\.dll|DataModel\.dll|inventory\.exe|libgcc_s_dw2-1\.dll|libstdc\+\+-6\.dll|libwinpthread-1\.dll' || true)
[ -z "$extra" ] || fail "unexpected in bin/: $extra"

[ "$failed" = 0 ] && echo "package installed in $package"
exit "$failed"
