// The score-informed check on recordings made by the program's own synthesiser: a student who
// plays some notes wrong (a semitone off, an octave off, a note whose partial is the expected
// one) or leaves them out, against the song.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "document/MirvantaDoc.h"
#include "listening/ExpectedNotes.h"
#include "listening/ScoreCheck.h"
#include "listening/WavFile.h"
#include "tests/TestFolder.h"
#include "tools/ToolPlayback.h"

namespace {

// Measure 1: a melody over a bass; 2: a three-note chord, then single notes; 3: melody over a bass.
constexpr char kSong[] = R"(tempo 80
measure 4/4
note 45 start=0 dur=288
note 64 start=0 dur=72
note 69 start=72 dur=72
note 72 start=144 dur=72
note 76 start=216 dur=72
measure 4/4
note 43 start=0 dur=144
note 50 start=0 dur=144
note 59 start=0 dur=144
note 60 start=144 dur=72
note 64 start=216 dur=72
measure 4/4
note 45 start=0 dur=288
note 57 start=72 dur=72
note 64 start=144 dur=72
note 69 start=216 dur=72
)";

struct Change {
    int nMeasure, nStart, nPitch;  // the expected note
    int nPlayed;                   // what the student plays instead; -1 nothing
    bool bNamed;                   // the check must name what was played, not only find the fault
    const char* why;
};

const Change kChanges[] = {
    {1, 144, 72, 71, true, "a semitone below"},
    {1, 72, 69, 57, true, "an octave below: all its partials are the lower note's"},
    {2, 0, 59, 60, true, "a semitone off at the top of a chord"},
    {2, 144, 60, -1, true, "left out"},
    {3, 72, 57, 69, true, "an octave above: the expected note's second partial"},
    {3, 216, 69, 50, false, "a twelfth below: the expected note is its third partial"},
};

// The song as the student plays it: the changes applied to its text.
std::string Played()
{
    std::istringstream in(kSong);
    std::ostringstream out;
    int nMeasure = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("measure", 0) == 0) ++nMeasure;
        int nPitch = 0, nStart = 0;
        if (std::sscanf(line.c_str(), "note %d start=%d", &nPitch, &nStart) == 2)
            for (const Change& c : kChanges)
                if (c.nMeasure == nMeasure && c.nStart == nStart && c.nPitch == nPitch)
                    line = c.nPlayed < 0 ? "" : "note " + std::to_string(c.nPlayed) + line.substr(line.find(' ', 5));
        out << line << "\n";
    }
    return out.str();
}

void Load(const std::string& text, CMirvantaDoc& doc)
{
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(LoadSongText(in, doc, &error)) << error;
}

AudioClip Render(const std::string& text)
{
    CMirvantaDoc doc;
    Load(text, doc);
    const std::string path = (FreshTestFolder() / "played.wav").string();
    PlaybackOptions options;
    options.strOutput = "wav:" + path;
    options.bVirtualClock = true;
    EXPECT_EQ(PlaySongToEnd(doc, options).nStatus, 0);
    AudioClip clip;
    std::string error;
    EXPECT_TRUE(ReadWavFile(path, clip, &error)) << error;
    return clip;
}

std::vector<ExpectedNote> Expected()
{
    CMirvantaDoc doc;
    Load(kSong, doc);
    doc.CompileSong();
    return ExpectedNotes(doc, {80, 0, 1, 0});
}

// The note's start in ticks from its measure's downbeat, from its onset.
int StartTick(const ExpectedNote& n) { return static_cast<int>(std::lround(n.dOnsetMs / 750.0 * 72)) % 288; }

TEST(ScoreCheck, MarksEachNoteRightWrongOrMissing)
{
    const CheckResult result = CheckRecording(Expected(), Render(Played()));
    ASSERT_EQ(result.verdicts.size(), Expected().size());
    std::map<Verdict, const char*> names = {{Verdict::right, "right"}, {Verdict::wrong, "wrong"}, {Verdict::missing, "missing"}};
    for (const NoteVerdict& v : result.verdicts) {
        const Change* pChange = nullptr;
        for (const Change& c : kChanges)
            if (c.nMeasure == v.note.nMeasure && c.nStart == StartTick(v.note) && c.nPitch == v.note.nPitch) pChange = &c;
        const std::string where = "measure " + std::to_string(v.note.nMeasure) + " pitch " + std::to_string(v.note.nPitch) +
                                  ": " + (pChange ? pChange->why : "played as written") + ", heard " + names[v.verdict] +
                                  " " + std::to_string(v.nHeardPitch);
        if (!pChange) {
            EXPECT_EQ(v.verdict, Verdict::right) << where;
            EXPECT_LE(std::abs(v.dOffsetMs), 20) << where;
        } else if (pChange->nPlayed < 0) {
            EXPECT_EQ(v.verdict, Verdict::missing) << where;
        } else if (pChange->bNamed) {
            EXPECT_EQ(v.verdict, Verdict::wrong) << where;
            EXPECT_EQ(v.nHeardPitch, pChange->nPlayed) << where;
        } else {
            EXPECT_NE(v.verdict, Verdict::right) << where;
        }
    }
}

TEST(ScoreCheck, LiveInputGetsEachVerdictSoonAfterItsNote)
{
    const AudioClip clip = Render(kSong);
    const std::vector<ExpectedNote> notes = Expected();
    ScoreChecker checker(notes, clip.nSampleRate);
    std::vector<NoteVerdict> live;
    checker.SetOnVerdict([&](const NoteVerdict& v) { live.push_back(v); });
    const std::size_t nBlock = static_cast<std::size_t>(clip.nSampleRate / 100);
    for (std::size_t i = 0; i < clip.samples.size(); i += nBlock)
        checker.Feed(clip.samples.data() + i, std::min(nBlock, clip.samples.size() - i));
    // Every note was judged before the recording ended, on the sound just after its onset.
    ASSERT_EQ(live.size(), notes.size());
    for (const NoteVerdict& v : live) {
        EXPECT_EQ(v.verdict, Verdict::right) << "measure " << v.note.nMeasure << " pitch " << v.note.nPitch;
        EXPECT_LE(v.dDecidedMs - v.note.dOnsetMs, 120) << "measure " << v.note.nMeasure << " pitch " << v.note.nPitch;
    }
}

}  // namespace
