#!/bin/sh
# Builds the Android APK on SDL2's Android project (see docs/android.md for what to install).
#   scripts/android-build.sh --sdl DIR --openal DIR --sqlite DIR
# Needs ANDROID_HOME and ANDROID_NDK_HOME; writes build/android/.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
sdl= openal= sqlite=
while [ $# -gt 0 ]; do
  case $1 in
    --sdl) sdl=$2; shift 2 ;;
    --openal) openal=$2; shift 2 ;;
    --sqlite) sqlite=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
for dir in "$sdl" "$openal" "$sqlite"; do
  [ -n "$dir" ] && [ -d "$dir" ] || { echo "give --sdl, --openal and --sqlite folders" >&2; exit 2; }
done
: "${ANDROID_HOME:?set ANDROID_HOME to the Android SDK}"
: "${ANDROID_NDK_HOME:?set ANDROID_NDK_HOME to the NDK}"

out=$repo/build/android
rm -rf "$out"
cp -r "$sdl/android-project" "$out"
jni=$out/app/jni
rm -rf "$jni/src"
ln -s "$(cd "$sdl" && pwd)" "$jni/SDL"
ln -s "$(cd "$openal" && pwd)" "$jni/openal"
ln -s "$(cd "$sqlite" && pwd)" "$jni/sqlite"
ln -s "$repo" "$jni/steelway"

# The native build: SDL, OpenAL Soft, SQLite, then the game as libmain.so.
cat > "$jni/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(steelway_android C CXX)
add_subdirectory(SDL)
set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(openal)
add_library(sqlite3 STATIC sqlite/sqlite3.c)
target_include_directories(sqlite3 PUBLIC sqlite)
add_library(SQLite::SQLite3 ALIAS sqlite3)
set(STEELWAY_TESTS OFF CACHE BOOL "" FORCE)
set(STEELWAY_BENCH OFF CACHE BOOL "" FORCE)
set(STEELWAY_GLES ON CACHE BOOL "" FORCE)
add_subdirectory(steelway)
CMAKE

# The game's data, packed into the APK.
mkdir -p "$out/app/src/main/assets"
cp -r "$repo/assets/." "$out/app/src/main/assets/"

# The app's name and id.
sed -i 's/org.libsdl.app/org.steelway.game/' "$out/app/build.gradle"
sed -i 's/<string name="app_name">.*</<string name="app_name">Steelway</' \
  "$out/app/src/main/res/values/strings.xml"
# Build with the NDK's CMake rather than ndk-build.
sed -i 's/^\( *\)ndkBuild {/\1cmake {/; s/path .jni\/Android.mk./path "jni\/CMakeLists.txt"/' \
  "$out/app/build.gradle"
sed -i 's/arguments "APP_PLATFORM=[^"]*"/arguments "-DANDROID_STL=c++_shared"/' "$out/app/build.gradle"

cd "$out"
echo "sdk.dir=$ANDROID_HOME" > local.properties
echo "ndk.dir=$ANDROID_NDK_HOME" >> local.properties
./gradlew assembleDebug
echo "APK: $out/app/build/outputs/apk/debug/app-debug.apk"
