/*
 * Hands an imported song to the document with no octave shift.
 */
#include "document/DocumentImport.h"

#include "document/MirvantaDoc.h"

void TakeImportedSong(CMirvantaDoc& doc, CSong& song, int nTempo)
{
    doc.TakeSong(song, nTempo, 0);
}
