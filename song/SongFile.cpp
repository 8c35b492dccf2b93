// The song file: a 70-byte header after the magic text, 12 bytes a measure, 26 bytes a note.
#include "song/SongFile.h"

#include "platform/core/Archive.h"
#include "res/Texts.h"

namespace {

// One note's stored fields and their widths, in file order.
template <typename Io>
void EachNoteField(Note& n, Io&& io)
{
    // Reading and writing both go through this one list, so the layout is defined once and a
    // change here affects both directions. The widths add up to 26 bytes a note.
    io(n.nOrdinal, 4);
    io(n.nPitch, 1);
    io(n.nHarmonicPitch, 1);
    io(n.nDuration, 2);
    io(n.nStart, 2);
    io(n.nStaffY, 2);
    io(n.nUserFinger, 1);
    io(n.nReserved, 2);
    io(n.nUserString, 1);
    io(n.nPosition, 1);
    io(n.nBarreExtent, 1);
    io(n.chSlurGroup, 1);
    io(n.chSlideGroup, 1);
    io(n.nHalfSpeed, 1);
    io(n.chStaccato, 1);
    io(n.nHarmonic, 2);
    io(n.nReserved2, 1);
    io(n.nAccidental, 1);
}

template <typename T>
void Store(CArchive& ar, const T& value, int nBytes)
{
    // Widening to 64 bits lets enum fields such as nAccidental and the int8_t group values share
    // one call.
    ar.WriteInt(static_cast<std::int64_t>(value), nBytes);
}

template <typename T>
void Load(CArchive& ar, T& value, int nBytes)
{
    // The cast turns the integer back into the field's type, including Accidental, where an
    // unknown value means none.
    value = static_cast<T>(ar.ReadInt(nBytes));
}

}  // namespace

void WriteSong(CArchive& ar, const CSong& song, int nTempo)
{
    ar << CString(txtSongMagic.Get());
    for (int t : song.m_nTuning) Store(ar, t, 4);
    Store(ar, nTempo, 4);
    Store(ar, song.m_nProgram, 4);
    // The octave shift is program-wide, so it is stored from the global rather than from the song.
    Store(ar, g_nOctaveShift.load(), 4);
    Store(ar, song.m_nCapo, 4);
    // Each count comes before its records, so a reader knows how many measures, and how many notes
    // in each, follow.
    Store(ar, song.CountMeasures(), 4);
    for (Measure* m = song.m_pFirstMeasure; m; m = m->pNext) {
        Store(ar, m->nNumber, 4);
        Store(ar, m->nBeatUnit, 1);
        Store(ar, m->nBeats, 1);
        Store(ar, m->nKeyType, 1);
        Store(ar, m->nKeyCount, 1);
        Store(ar, CountNotes(m), 4);
        for (Note* n = m->pFirstNote; n; n = n->pNext)
            EachNoteField(*n, [&](auto& field, int nBytes) { Store(ar, field, nBytes); });
    }
}

bool ReadSongMagic(CArchive& ar)
{
    return ar.ReadString().Compare(txtSongMagic.Get()) == 0;
}

bool SkipSongMagic(CArchive& ar)
{
    const int nMagicBytes = static_cast<int>(txtSongMagic.nLength) + 1;
    unsigned char skip[256];
    // The skip fails rather than overrunning when the count exceeds the 256-byte buffer, and it
    // also fails when the archive delivers fewer bytes.
    return nMagicBytes <= static_cast<int>(sizeof skip) &&
           static_cast<int>(ar.Read(skip, static_cast<UINT>(nMagicBytes))) == nMagicBytes;
}

void ReadSongBody(CArchive& ar, CSong& song, int& nTempo)
{
    for (int& t : song.m_nTuning) Load(ar, t, 4);
    Load(ar, nTempo, 4);
    Load(ar, song.m_nProgram, 4);
    int nOctaveShift = 0;
    Load(ar, nOctaveShift, 4);
    g_nOctaveShift.store(nOctaveShift);
    Load(ar, song.m_nCapo, 4);
    const int nMeasures = ar.ReadInt(4);
    Measure* last = nullptr;
    for (int i = 0; i < nMeasures; ++i) {
        auto* m = new Measure{};
        // Link first so that the song owns the record even if the file ends inside it.
        if (!last) {
            // The old measures are freed only when the file holds at least one measure; with a
            // count of zero or less, the song keeps its measures.
            song.FreeSong();
            song.m_pFirstMeasure = m;
        } else {
            last->pNext = m;
            m->pPrev = last;
        }
        last = m;
        Load(ar, m->nNumber, 4);
        Load(ar, m->nBeatUnit, 1);
        Load(ar, m->nBeats, 1);
        Load(ar, m->nKeyType, 1);
        Load(ar, m->nKeyCount, 1);
        const int nNotes = ar.ReadInt(4);
        for (int k = 0; k < nNotes; ++k) {
            auto* n = new Note{};
            AppendNote(m, n);
            EachNoteField(*n, [&](auto& field, int nBytes) { Load(ar, field, nBytes); });
        }
    }
}
