#!/bin/sh
# Installs the build into a scratch prefix and starts the installed launcher headless, twice: the
# first start fills the data directory with the pictures and the settings file, the second keeps
# a picture the user changed there.  installed_game_test.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/installed-game-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "installed_game_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/zorvadek bin/zorvadek-odds libexec/zorvadek/zorvadek share/applications/zorvadek.desktop \
    share/man/man6/zorvadek.6.gz share/doc/zorvadek/copyright; do
  [ -f "$scratch/prefix/$f" ] || fail "$f was not installed"
done
# The icon in every size of the theme, each PNG as wide and as high as its folder says.
for size in 16 24 32 48 64 128 256; do
  icon="$scratch/prefix/share/icons/hicolor/${size}x${size}/apps/zorvadek.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  set -- $(od -An -tu1 -j16 -N8 "$icon")
  [ "$(( ($3 << 8) | $4 )) $(( ($7 << 8) | $8 ))" = "$size $size" ] ||
    fail "the ${size}x${size} icon is $(( ($3 << 8) | $4 ))x$(( ($7 << 8) | $8 ))"
done
grep -qx 'Name=Zanbrel Poker' "$scratch/prefix/share/applications/zorvadek.desktop" ||
  fail "the menu entry does not name the game as its table does"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/prefix/share/applications/zorvadek.desktop"
fi

printf 'wait 100\nkey Enter\nwait 100\nkey Enter\nwait 100\nkey Escape\nwait 1000\nkey K\n' \
  >"$scratch/script"
start() {
  rm -rf "$scratch/out"
  (cd / && env -u DISPLAY XDG_DATA_HOME="$scratch/data" HEADLESS_SCRIPT="$scratch/script" \
     HEADLESS_OUT="$scratch/out" "$scratch/prefix/bin/zorvadek" /SG) ||
    fail "the launcher ended with exit code $?"
  grep -q ' ORDER TODAY!$' "$scratch/out/text.log" || fail "no offer screen"
}

start
data=$scratch/data/zorvadek
for name in case ab down right cback vostra; do
  cmp -s "$data/$name.ima" "$scratch/prefix/share/zorvadek/pictures/$name.ima" ||
    fail "$name.ima is not in the data directory"
done
[ -f "$data/zorvadek.dat" ] || fail "the settings file is not in the data directory"
! grep -q 'Error:' "$scratch/out/text.log" || fail "a picture was not found"

# A picture edited by the user stays; one that was removed comes back.
printf '\0\0\0\0\0\0\0\0' >"$data/down.ima"
rm "$data/vostra.ima"
start
[ "$(wc -c <"$data/down.ima")" -eq 8 ] || fail "the launcher overwrote an edited picture"
[ -f "$data/vostra.ima" ] || fail "a removed picture was not put back"
# The odds program runs from the prefix alone.
[ "$(cd / && "$scratch/prefix/bin/zorvadek-odds" hand 'As Td 9c 2h *' | wc -l)" -eq 32 ] ||
  fail "the installed zorvadek-odds does not list 32 holds"
echo "installed_game_test: passed"
