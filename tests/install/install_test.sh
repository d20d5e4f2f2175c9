#!/bin/sh
# Installs the build into a fresh prefix and starts the installed game headless from there, in a
# directory that is neither the source nor the build tree.
set -eu
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for f in bin/steelway share/applications/steelway.desktop \
         share/icons/hicolor/scalable/apps/steelway.svg share/steelway/assets/trains.json; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd "$prefix"
HOME="$prefix" XDG_DATA_HOME="$prefix/data" "$prefix/bin/steelway" --headless --level 1 --seconds 2
echo "installed game ran from $prefix"
