#!/usr/bin/env bash
# The build's Wine prefix keeps its user's folders inside it. Wine links Documents, Desktop, Music
# and the rest to the Unix home; scripts/prefix.sh replaces those links with real, empty folders,
# in a new prefix and in one made before. The host's documents section, without --documents, then
# counts the prefix's own documents folder, in seconds.
# Arguments: source folder, build folder.
set -eu
root=$1 build=$2
export BUILD_DIR=$build
source "$root/scripts/common.sh"
work=$build/user-folders
rm -rf "$work"
mkdir -p "$work"
probe=
trap 'rm -rf "$work"; [ -z "$probe" ] || rm -f "$probe"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The build's own prefix, as scripts/prefix.sh left it.
links=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l)
[ -z "$links" ] || fail "the build's prefix still links its user's folders: $links"

# The host's own documents folder is the prefix's: a file put there is the one document counted.
documents=$WINEPREFIX/drive_c/users/$(id -un)/Documents
if [ -d "$documents" ] && [ ! -L "$documents" ]; then
  probe=$documents/user-folders-probe.inventorytest
  touch "$probe"
  status=0
  report=$(timeout 120 "$build/wine-run" "$build/bin/inventory.exe" --only documents | tr -d '\r') || status=$?
  rm -f "$probe"
  expected="User documents (1 type, 1 document)
  Type            Count
  --------------  -----
  .inventorytest      1"
  [ "$status" = 0 ] || fail "inventory.exe exited with $status"
  [ "$report" = "$expected" ] || fail "the report is not of the prefix's documents folder:
$(printf '%s\n' "$report" | head -20)"
else
  fail "$documents is not a real folder"
fi

# A prefix made before, as Wine left it: its user's folders link to a home beside it.
home=$work/home
user=$work/prefix/drive_c/users/someone
mkdir -p "$home/Music" "$user/AppData/Roaming" "$user/Saved Games"
echo private >"$home/private.txt"
touch "$user/AppData/Roaming/kept"
ln -s "$home" "$user/Documents"
ln -s "$home/Music" "$user/Music"
ln -s "$home" "$user/My Documents"
own_user_folders "$work/prefix" || fail "own_user_folders failed"
for folder in Documents Music "My Documents"; do
  if [ -L "$user/$folder" ] || [ ! -d "$user/$folder" ] || [ -n "$(ls -A "$user/$folder")" ]; then
    fail "$folder is not a real, empty folder: $(ls -ld "$user/$folder")"
  fi
done
[ "$(cat "$home/private.txt")" = private ] && [ -d "$home/Music" ] || fail "the home was changed"
[ -f "$user/AppData/Roaming/kept" ] && [ -d "$user/Saved Games" ] || fail "a real folder was changed"

exit "$failed"
