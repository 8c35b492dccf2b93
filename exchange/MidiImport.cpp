/*
 * Imports a MIDI file as a guitar song. ReadSmf yields voices, which MidiTracksOf presents as
 * tracks numbered from 1. DefaultMidiTracks picks the guitar-program tracks, or else the single
 * track with the most playable notes, and MidiBuilder turns the chosen tracks into a ReadPart for
 * BuildSong. Build's steps run in a fixed order: onsets are rounded to the song grid, pitches
 * moved by octaves into the guitar's range, overlaps of one pitch merged, crowded onsets thinned,
 * and only then are measures counted. Each change made is tallied in the ImportReport along with
 * the measure it first happened in.
 */
#include "exchange/MidiImport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "exchange/FileKinds.h"
#include "exchange/MidiFile.h"
#include "exchange/PartChoice.h"
#include "exchange/PartReader.h"
#include "exchange/SongBuilder.h"
#include "platform/core/CString.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

// One quarter note in song ticks, the unit file ticks are converted into.
constexpr int kTicksPerQuarter = TICKS_PER_WHOLE / 4;
constexpr int kMaxSounding = 6;
constexpr int kHighestFret = 19;
constexpr int kMaxNoteTicks = 32767;
// The guitar's range in standard tuning, which MIDI files assume.
constexpr int kLowestPitch = kStandardTuning[5];
constexpr int kHighestPitch = kStandardTuning[0] + kHighestFret;

// A note in absolute song ticks while the import reshapes it.
struct Timed {
    long long nStart, nEnd;  // song ticks from the song's start
    int nPitch;
};

std::string NamedError(const std::string& name, const std::string& why)
{
    CString s;
    s.Format(txtXmlError.Get(), name.c_str(), why.c_str());
    return s.str();
}

bool InGuitarRange(int nKey) { return nKey >= kLowestPitch && nKey <= kHighestPitch; }

class MidiBuilder {
public:
    MidiBuilder(const SmfFile& file, ImportReport& report) : m_file(file), m_report(report)
    {
        // One measure in song ticks: the beat count times one beat unit's length. The file's first
        // time signature holds for the whole song.
        m_nMeasureTicks = file.nBeats * (TICKS_PER_WHOLE / file.nBeatUnit);
    }

    bool Build(const std::vector<int>& chosen, CSong& song, int& nTempo, std::string& why)
    {
        std::vector<Timed> notes = Quantised(chosen);
        IntoRange(notes);
        MergeOverlaps(notes);
        Thin(notes);
        ReadPart part;
        if (!Measures(notes, part, why)) return false;
        for (const Timed& t : notes) {
            ReadNote r;
            // Measure and offset follow from the single fixed measure length.
            r.nMeasure = static_cast<int>(t.nStart / m_nMeasureTicks);
            r.nStart = static_cast<int>(t.nStart % m_nMeasureTicks);
            // Durations past kMaxNoteTicks are cut to fit a note's int length.
            r.nDuration = static_cast<int>(std::min<long long>(t.nEnd - t.nStart, kMaxNoteTicks));
            r.nWritten = r.nSounding = t.nPitch;
            r.bTab = false;
            part.notes.push_back(std::move(r));
        }
        part.nTempo = m_file.nTempo;
        part.bHasStandardStaff = true;
        if (!BuildSong(part, false, song, nTempo, m_report, why)) return false;
        // The program of the first chosen track decides; a non-guitar program becomes the nylon
        // guitar.
        const int nProgram = m_file.voices[static_cast<std::size_t>(chosen.front() - 1)].nProgram;
        song.m_nProgram = IsGuitarProgram(nProgram) ? nProgram : kNylonGuitarProgram;
        return true;
    }

private:
    // The chosen voices' notes on the song's grid, the finest it holds.
    std::vector<Timed> Quantised(const std::vector<int>& chosen)
    {
        const long long q = m_file.nTicksPerQuarter;
        // Milliseconds per file tick, for example 60000 / 120 / 480 is about 1.04 at 120 quarters
        // a minute and 480 ticks a quarter; with no tempo the new-song tempo is used.
        const double msPerTick = 60000.0 / (m_file.nTempo > 0 ? m_file.nTempo : kNewSongTempo) / q;
        long long nLargest = 0;  // file ticks, times kTicksPerQuarter
        std::vector<Timed> out;
        for (int number : chosen) {
            for (const SmfNote& n : m_file.voices[static_cast<std::size_t>(number - 1)].notes) {
                // Rounds to the nearest song tick by adding half a quarter before dividing. An end
                // that rounds onto the start is pushed one tick later, so no note vanishes.
                const long long start = (n.nStart * kTicksPerQuarter + q / 2) / q;
                const long long end = std::max(start + 1, (n.nEnd * kTicksPerQuarter + q / 2) / q);
                // Moves are kept in file ticks times kTicksPerQuarter, which stays exact in
                // integers; the millisecond figure below divides that factor back out.
                const long long moveStart = std::llabs(start * q - n.nStart * kTicksPerQuarter);
                const long long moveEnd = std::llabs(end * q - n.nEnd * kTicksPerQuarter);
                if (moveStart || moveEnd) m_report.Count(ImportIssue::kRounded, static_cast<int>(start / m_nMeasureTicks) + 1);
                nLargest = std::max({nLargest, moveStart, moveEnd});
                out.push_back({start, end, n.nKey});
            }
        }
        // Rounded up, so any move at all reports at least one millisecond.
        m_report.nLargestMoveMs = static_cast<int>(std::ceil(nLargest * msPerTick / kTicksPerQuarter));
        return out;
    }

    int MeasureOf(const Timed& t) const { return static_cast<int>(t.nStart / m_nMeasureTicks) + 1; }

    void IntoRange(std::vector<Timed>& notes)
    {
        for (Timed& t : notes) {
            // A note already in range is left alone; any other note is shifted whole octaves until
            // it fits and is counted once.
            if (InGuitarRange(t.nPitch)) continue;
            while (t.nPitch < kLowestPitch) t.nPitch += 12;
            while (t.nPitch > kHighestPitch) t.nPitch -= 12;
            m_report.Count(ImportIssue::kOutOfRange, MeasureOf(t));
        }
    }

    // One string cannot sound one pitch twice: overlapping notes of a pitch become one.
    void MergeOverlaps(std::vector<Timed>& notes)
    {
        // Pitch first, then start, so the notes of one pitch lie side by side in time order.
        std::sort(notes.begin(), notes.end(), [](const Timed& a, const Timed& b) {
            return a.nPitch != b.nPitch ? a.nPitch < b.nPitch : a.nStart < b.nStart;
        });
        std::vector<Timed> out;
        for (const Timed& t : notes) {
            // Only true overlaps merge: a note starting exactly at the previous one's end stays
            // separate. Growing the kept end lets one note absorb a chain of overlaps.
            if (!out.empty() && out.back().nPitch == t.nPitch && t.nStart < out.back().nEnd) {
                out.back().nEnd = std::max(out.back().nEnd, t.nEnd);
                m_report.Count(ImportIssue::kOverlapMerged, MeasureOf(t));
                continue;
            }
            out.push_back(t);
        }
        // Back to time order, lowest pitch first at each onset, as Thin and the measure split
        // expect.
        std::sort(out.begin(), out.end(), [](const Timed& a, const Timed& b) {
            return a.nStart != b.nStart ? a.nStart < b.nStart : a.nPitch < b.nPitch;
        });
        notes.swap(out);
    }

    // Where more than six would sound, the notes starting then lose their inner voices: the lowest
    // and the highest stay.
    void Thin(std::vector<Timed>& notes)
    {
        // End ticks of the notes already kept, so the notes still sounding at an onset can be
        // counted.
        std::multiset<long long> ends;  // of the notes sounding
        std::vector<Timed> out;
        for (std::size_t i = 0; i < notes.size();) {
            const long long at = notes[i].nStart;
            std::size_t j = i;
            while (j < notes.size() && notes[j].nStart == at) ++j;
            // Notes ending at or before this onset no longer sound.
            ends.erase(ends.begin(), ends.upper_bound(at));
            std::vector<Timed> group(notes.begin() + static_cast<std::ptrdiff_t>(i), notes.begin() + static_cast<std::ptrdiff_t>(j));
            // The group is lowest first, so removing the second-to-last note spares the lowest and
            // the highest. For example, with 4 notes still sounding and 5 starting, three inner
            // notes go, leaving 4 + 2 = 6. The loop never cuts a group below two notes.
            while (group.size() > 2 && ends.size() + group.size() > kMaxSounding) {
                group.erase(group.end() - 2);  // by pitch: the highest but one
                m_report.Count(ImportIssue::kCrowded, MeasureOf(notes[i]));
            }
            for (const Timed& t : group) {
                ends.insert(t.nEnd);
                out.push_back(t);
            }
            i = j;
        }
        notes.swap(out);
    }

    bool Measures(const std::vector<Timed>& notes, ReadPart& part, std::string& why)
    {
        long long nLast = 0;
        for (const Timed& t : notes) nLast = std::max(nLast, t.nStart);
        // Measures run up to the one holding the last onset; an empty note list still gives one
        // measure.
        const long long nCount = nLast / m_nMeasureTicks + 1;
        if (nCount > kMaxImportMeasures) {
            CString s;
            s.Format(txtXmlTooManyMeasures.Get(), kMaxImportMeasures);
            why = s.str();
            return false;
        }
        ReadMeasure rm;
        rm.nBeats = m_file.nBeats, rm.nBeatUnit = m_file.nBeatUnit, rm.nFifths = m_file.nFifths;
        // Every measure gets the file's one time signature and key.
        part.measures.assign(static_cast<std::size_t>(nCount), rm);
        return true;
    }

    const SmfFile& m_file;
    ImportReport& m_report;
    int m_nMeasureTicks = TICKS_PER_WHOLE;
};

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = txtXmlCannotRead.Get();
        return false;
    }
    // Reads the whole file, then refuses it if it exceeds the MIDI byte limit.
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() > kMaxSmfBytes) {
        why = txtXmlTooBig.Get();
        return false;
    }
    return true;
}

std::string TrackNames(const std::vector<MidiTrackInfo>& tracks, const std::vector<int>& chosen)
{
    std::string names;
    for (int number : chosen) {
        const MidiTrackInfo& t = tracks[static_cast<std::size_t>(number - 1)];
        // Names are joined with commas; a track with no name shows its number.
        names += (names.empty() ? "" : ", ") + (t.strName.empty() ? std::to_string(number) : t.strName);
    }
    return names;
}

}  // namespace

// Each voice, that is one channel of one track, becomes a numbered track for the user. Channels
// are shown from 1.
std::vector<MidiTrackInfo> MidiTracksOf(const SmfFile& file)
{
    std::vector<MidiTrackInfo> out;
    for (const SmfVoice& v : file.voices) {
        MidiTrackInfo t;
        t.nNumber = static_cast<int>(out.size()) + 1;
        t.strName = v.strName;
        t.nProgram = v.nProgram;
        t.nChannel = v.nChannel + 1;
        t.nNotes = static_cast<int>(v.notes.size());
        // lo and hi are valid because a voice exists only once a note has been added to it.
        const auto [lo, hi] = std::minmax_element(v.notes.begin(), v.notes.end(),
                                                  [](const SmfNote& a, const SmfNote& b) { return a.nKey < b.nKey; });
        t.nLowest = lo->nKey, t.nHighest = hi->nKey;
        t.nInGuitarRange = static_cast<int>(
            std::count_if(v.notes.begin(), v.notes.end(), [](const SmfNote& n) { return InGuitarRange(n.nKey); }));
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<int> DefaultMidiTracks(const std::vector<MidiTrackInfo>& tracks)
{
    std::vector<int> out;
    // Every track with a guitar program is chosen.
    for (const MidiTrackInfo& t : tracks)
        if (IsGuitarProgram(t.nProgram)) out.push_back(t.nNumber);
    if (!out.empty() || tracks.empty()) return out;
    // Without a guitar: the track most of whose notes a guitar can play.
    const auto best = std::max_element(tracks.begin(), tracks.end(), [](const MidiTrackInfo& a, const MidiTrackInfo& b) {
        return a.nInGuitarRange < b.nInGuitarRange;
    });
    out.push_back(best->nNumber);
    return out;
}

bool ListMidiTracks(const std::string& path, std::vector<MidiTrackInfo>& tracks, std::string& error)
{
    std::string bytes, why;
    SmfFile file;
    if (!ReadFileBytes(path, bytes, why) || !ReadSmf(bytes, file, why)) {
        error = NamedError(path, why);
        return false;
    }
    tracks = MidiTracksOf(file);
    return true;
}

bool ImportMidiBytes(std::string_view bytes, const std::string& name, const std::vector<int>& chosen, CSong& song,
                     int& nTempo, ImportReport& report, std::string& error)
{
    SmfFile file;
    std::string why;
    if (!ReadSmf(bytes, file, why)) {
        error = NamedError(name, why);
        return false;
    }
    const std::vector<MidiTrackInfo> tracks = MidiTracksOf(file);
    // An empty choice means the default tracks.
    const std::vector<int> picked = chosen.empty() ? DefaultMidiTracks(tracks) : chosen;
    // Each track number is checked against the list before Build uses it as an index.
    for (int number : picked)
        if (number < 1 || number > static_cast<int>(tracks.size())) {
            CString s;
            s.Format(txtSmfNoSuchTrack.Get(), number);
            error = NamedError(name, s.str());
            return false;
        }
    // Each dropped drum note is counted, all at measure 1, since their timing is not kept.
    for (int n = 0; n < file.nDrumNotes; ++n) report.Count(ImportIssue::kDrums, 1);
    report.strPart = TrackNames(tracks, picked);
    if (!MidiBuilder(file, report).Build(picked, song, nTempo, why)) {
        error = NamedError(name, why);
        return false;
    }
    return true;
}

bool ImportMidiFile(const std::string& path, const std::vector<int>& chosen, CSong& song, int& nTempo,
                    ImportReport& report, std::string& error)
{
    std::string bytes, why;
    if (!ReadFileBytes(path, bytes, why)) {
        error = NamedError(path, why);
        return false;
    }
    return ImportMidiBytes(bytes, path, chosen, song, nTempo, report, error);
}

// Both common MIDI extensions are accepted, in any case.
bool IsMidiName(const std::string& path) { return HasExtension(path, {".mid", ".midi"}); }
