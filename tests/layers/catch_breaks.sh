#!/usr/bin/env bash
# The include check on a small tree that breaks each kind of rule once, beside includes the rules
# allow: every break must be named and nothing else, so a rule that stopped matching fails here.
#   catch_breaks.sh CHECK-SCRIPT SCRATCH-FOLDER
set -uo pipefail
check="$1"
tree="$2/breaks"
rm -rf "$tree"
add() { mkdir -p "$tree/$(dirname "$1")" && echo "#include $2" >> "$tree/$1"; }
# Breaks, in files named Bad*.
add document/Bad.h '"view/ScoreView.h"'
add tools/Bad.cpp '"dialogs/NoteDialogs.h"'
add song/Bad.cpp '"fingering/Fretboard.h"'
add platform/core/Bad.cpp '"platform/mm/Timer.h"'
add platform/mm/Bad.cpp '"song/Song.h"'
add fingering/Bad.h '"playback/SongPlayer.h"'
add playback/Bad.cpp '"exchange/MusicXml.h"'
add exchange/Bad.cpp '"document/MirvantaDoc.h"'
add dialogs/Bad.cpp '"view/ScoreView.h"'
add view/Bad.cpp '"frame/MainFrame.h"'
add frame/Bad.cpp '"app/MirvantaApp.h"'
add playback/BadQt.cpp '<QObject>'
add view/BadQt.cpp '<QWidget>'
# Allowed.
add document/Good.h '"dialogs/templates/Templates.h"'
add song/Good.cpp '"res/Texts.h"'
add song/Good.cpp '"platform/core/Afx.h"'
add view/Good.cpp '"dialogs/NoteDialogs.h"'
add platform/ui/Good.cpp '<QWidget>'
add frame/Good.cpp '"view/ScoreView.h"'

out="$("$check" "$tree")" && { echo "the check passed a tree with breaks"; exit 1; }
echo "$out"
named=$(echo "$out" | grep -c '/Bad[A-Za-z]*\.[a-z]*:')
[ "$named" -eq 13 ] || { echo "named $named of 13 breaks"; exit 1; }
! echo "$out" | grep -q '/Good\.' || { echo "named an allowed include"; exit 1; }
