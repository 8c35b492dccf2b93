#!/usr/bin/env bash
# Every file the tool reads must be a regular file, refused at once otherwise and said what it is;
# every file it writes goes in whole or not at all: through links, keeping hard links, refusing a
# read-only file or a pipe, and leaving the old file whole on a full disk.
# usage: files.sh TOOL SONG-TEXT WORK-FOLDER
set -uo pipefail
tool="$1" song="$2" dir="$3"
rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || exit 1
failed=0
fail() { echo "FAILED: $*"; failed=1; }
holds() { cmp -s "$1" <(printf '%s' "$2"); }  # holds FILE TEXT
old="$(head -c 300000 /dev/zero | tr '\0' o)"  # larger than the full disk below allows

# Reading: a pipe must not hang, a folder must say it is one.
mkfifo pipe.txt pipe.musicxml pipe.mxl
mkdir folder.txt folder.musicxml
for input in pipe.txt pipe.musicxml pipe.mxl folder.txt folder.musicxml; do
  out="$(timeout 10 "$tool" info "$input" 2>&1)"; status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "info $input: status $status"
  want="a named pipe"; [[ "$input" == folder.* ]] && want="a folder"
  grep -q "$want" <<<"$out" || fail "info $input said: $out"
done

# Writing: each of the tool's writers, each case.
writers=("export-musicxml $song OUT.musicxml" "export-musicxml $song OUT.mxl" "export-midi $song OUT.mid"
         "render $song OUT.wav" "import $dir/new.musicxml OUT.mvn")
"$tool" export-musicxml "$song" new.musicxml 2>/dev/null || fail "export for import"
write() {  # write WRITER TARGET: runs the writer with TARGET in place of OUT.*
  local cmd="$1" target="$2"
  # shellcheck disable=SC2086
  set -- $cmd
  local args=("$@")
  args[$(( ${#args[@]} - 1 ))]="$target"
  timeout 60 "$tool" "${args[@]}" >/dev/null 2>&1
}
for w in "${writers[@]}"; do
  ext="${w##*.}"
  rm -rf case && mkdir case
  # Through a link: the link stays, the file it names gets the new bytes.
  printf old >case/real."$ext"; ln -s real."$ext" case/link."$ext"
  write "$w" case/link."$ext" || fail "$w through a link: status $?"
  [ -L case/link."$ext" ] && ! holds case/real."$ext" old || fail "$w through a link"
  # A hard link: both names keep one file, with the new bytes.
  printf old >case/one."$ext"; ln case/one."$ext" case/two."$ext"
  write "$w" case/one."$ext" || fail "$w over a hard link: status $?"
  [ case/one."$ext" -ef case/two."$ext" ] && ! holds case/two."$ext" old || fail "$w over a hard link"
  # A read-only file and a pipe are refused and stay as they were.
  printf old >case/ro."$ext"; chmod 0444 case/ro."$ext"
  write "$w" case/ro."$ext" && fail "$w over a read-only file succeeded"
  holds case/ro."$ext" old || fail "$w changed a read-only file"
  mkfifo case/pipe."$ext"
  write "$w" case/pipe."$ext"; status=$?
  [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$w into a pipe: status $status"
  # A full disk: the write fails, saying so, and the old file is whole.
  printf '%s' "$old" >case/full."$ext"
  ( trap '' XFSZ; ulimit -f 0; write "$w" case/full."$ext" ) && fail "$w on a full disk succeeded"
  holds case/full."$ext" "$old" || fail "$w on a full disk cut the old file"
  leftovers="$(find case -name '.mirvanta-save-*')"
  [ -z "$leftovers" ] || fail "$w left $leftovers"
done
exit "$failed"
