#!/usr/bin/env bash
# Fails on an include the layers forbid, naming the file, the line and the rule: a folder never
# includes a header of a layer above it, and only the window layer includes Qt.
#   check_includes.sh SOURCE-ROOT
set -uo pipefail
cd "$1" || exit 2
found=0

# never PATTERN WHY FOLDER...: no file in the folders has an include whose target (with its " or <)
# matches the Perl pattern.
never() {
  local pattern="$1" why="$2"
  shift 2
  for dir in "$@"; do
    [ -d "$dir" ] || continue
    while IFS= read -r hit; do
      echo "$hit  <- $why"
      found=1
    done < <(grep -rnP --include='*.h' --include='*.cpp' --include='*.inc' "^\s*#\s*include\s*$pattern" "$dir")
  done
}

windows='"(platform/ui/|view/|frame/|app/|dialogs/(?!templates/))'
never "$windows" "a window header below the windows" \
  platform/core platform/mm song fingering playback listening exchange document dialogs/templates tools
never '"(?!platform/core/)[^"/]+/' "platform/core includes only itself" platform/core
never '"(?!platform/(core|mm)/)[^"/]+/' "platform/mm includes only platform/core" platform/mm
never '"(?!(platform/core|song|res)/)[^"/]+/' "song includes only platform/core and the program's texts" song
never '"(playback|listening|exchange|document)/' "fingering is below the player, listening, exchange and document" fingering
never '"(listening|exchange|document)/' "playback is below listening, exchange and document" playback
never '"(exchange|document)/' "listening is below exchange and document" listening
never '"document/' "exchange is below the document" exchange
never '"(view|frame|app)/' "dialogs are below the view, the frame and the program" dialogs
never '"(frame|app)/' "the view is below the frame and the program" view
never '"app/' "the frame is below the program" frame
never '<Q' "only platform/ui includes Qt" \
  platform/core platform/mm song fingering playback listening exchange document dialogs view frame app tools
exit $found
