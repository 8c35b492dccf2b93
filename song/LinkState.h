#pragma once
// A note's place in its slur or slide group, from the song-wide group keys (nSlurKey, nSlideKey)
// computed before fingering.
#include "song/NoteGroups.h"

enum class LinkStateValue { None, FirstOfGroup, Continuation, WideLeap, SlideContinuation };

LinkStateValue LinkState(const Note* pNote, LinkKind kind);
bool IsSlideContinuation(const Note* pNote);
bool IsUpperNoteOfCloseSlur(const Note* pNote);
