#pragma once
// How far the first finger lies across the strings, from the placed song.
class CSong;

// Writes nBarreExtent of every note from the runs of notes under one hand position.
void ComputeBarreExtent(CSong* pSong);
