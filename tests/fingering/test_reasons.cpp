// Why each note went where it went: small songs built so that one named rule must decide a note,
// the sentences for every rule, and that recording changes nothing.
#include <string>
#include <vector>

#include "fingering/FingeringEngine.h"
#include "fingering/Reasons.h"
#include "fingering/WhyText.h"
#include "tests/fingering/EngineTestSong.h"
#include "tests/fingering/GeneratedSong.h"

using namespace Fingering;

namespace {

// The rules expected to have chosen a note's place and its finger, and for copied placements the
// ordinal of the source note.
struct Decided {
    Rule place;
    Rule finger;
    int nPlaceFrom;  // ordinal of the note copied, -1 none
};

// Parses the song and runs the whole engine with a ReasonLog attached, keeping Run's result so
// tests can check both the log and the outcome.
struct Recorded {
    explicit Recorded(const std::string& text) : song(text, false)
    {
        FingeringEngine::RunOptions options;
        options.pReasons = &log;
        nResult = FingeringEngine::Run(&song.doc, options);
    }
    // The log is indexed by note ordinal; at() throws if the ordinal is past the end of the log.
    const NoteReason& Of(int nOrdinal) const { return log.at(static_cast<size_t>(nOrdinal)); }
    EngineTestSong song;
    ReasonLog log;
    // Stays -1 only if Run was never reached.
    int nResult = -1;
};

}  // namespace

// Each song is small enough that one named rule must decide the asked note. Both the place rule
// and the finger rule are checked, along with the source of any copied placement.
TEST(Reasons, EachRuleDecidesTheNoteBuiltForIt)
{
    struct Case {
        const char* pszWhy;
        const char* pszSong;
        int nOrdinal;  // the note asked about
        Decided expected;
    };
    const Case cases[] = {
        {"the user fixed the string", "note 50 start=0 dur=72 string=5", 0, {Rule::UserFixed, Rule::FreeFinger, -1}},
        {"an open string the user asked for", "note 59 start=0 dur=72 finger=0", 0, {Rule::UserFixed, Rule::UserFixed, -1}},
        {"F2 sounds on the sixth string only", "note 41 start=0 dur=72", 0, {Rule::OnlyString, Rule::FreeFinger, -1}},
        {"A2 is the open fifth string", "note 45 start=0 dur=72", 0, {Rule::OpenFifthString, Rule::OpenFifthString, -1}},
        {"a marked hand position", "note 62 start=0 dur=72 pos=7", 0, {Rule::HandPosition, Rule::HandPosition, -1}},
        {"a lone G3 rings open", "note 55 start=0 dur=72", 0, {Rule::OpenString, Rule::OpenString, -1}},
        {"a lone A4 goes to the first string", "note 69 start=0 dur=72", 0, {Rule::FirstString, Rule::FreeFinger, -1}},
        {"the slurred E stays on the D's string", "note 62 start=0 dur=36 slur=1\nnote 64 start=36 dur=36 slur=1", 1,
         {Rule::SlurPartner, Rule::FreeFinger, 0}},
        {"a measure repeating the one before",
         "note 62 start=0 dur=72\nnote 66 start=72 dur=72\nmeasure 4/4\nnote 62 start=0 dur=72\nnote 66 start=72 dur=72", 3,
         {Rule::IdenticalMeasure, Rule::FreeFinger, 1}},
        {"a six-string E major chord",
         "note 40 start=0 dur=72\nnote 47 start=0 dur=72\nnote 52 start=0 dur=72\nnote 56 start=0 dur=72\n"
         "note 59 start=0 dur=72\nnote 64 start=0 dur=72",
         3, {Rule::SixNoteChord, Rule::ChordFingering, -1}},
        {"an A chord around its open fifth string", "note 45 start=0 dur=72\nnote 57 start=0 dur=72\nnote 61 start=0 dur=72", 1,
         {Rule::ChordWithOpenString, Rule::ChordFingering, -1}},
        {"the open G inside a C chord",
         "note 48 start=0 dur=36\nnote 52 start=0 dur=36\nnote 55 start=0 dur=36\nnote 60 start=36 dur=36", 2,
         {Rule::OpenStringInChord, Rule::OpenStringInChord, -1}},
        {"the B under a held D5 at the tenth fret, re-placed open",
         "note 50 start=0 dur=216 finger=0\nnote 74 start=0 dur=216 pos=7\nnote 55 start=24 dur=24 finger=0\n"
         "note 59 start=48 dur=24",
         3, {Rule::Repair, Rule::Repair, -1}},
    };
    // RuleName strings are compared instead of enum values, so a failure prints readable rule
    // names.
    for (const Case& c : cases) {
        const Recorded run(std::string("measure 4/4\n") + c.pszSong + "\n");
        const NoteReason& r = run.Of(c.nOrdinal);
        EXPECT_EQ(RuleName(r.place), std::string(RuleName(c.expected.place))) << c.pszWhy;
        EXPECT_EQ(RuleName(r.finger), std::string(RuleName(c.expected.finger))) << c.pszWhy;
        EXPECT_EQ(r.nPlaceFrom, c.expected.nPlaceFrom) << c.pszWhy;
    }
}

// This test exercises the repair path end to end: the rules' placement breaks a hand check, the
// repair changes the B's finger, and the C ends without any finger.
TEST(Reasons, ARepairedNoteNamesTheCheckTheRulesFailed)
{
    // A held G bass at the third fret with B4 and C5 high on the first string: the rules stretch the
    // hand, the repair keeps what it can and leaves the C without finger.
    const Recorded run("measure 3/4\nnote 43 start=0 dur=216\nnote 71 start=0 dur=108\nnote 72 start=108 dur=36\n");
    // The run reports 1 because the C (ordinal 2) is left without finger.
    EXPECT_EQ(run.nResult, 1);
    const Note* pC = FindNoteInSong(run.song.doc, 2);
    ASSERT_NE(pC, nullptr);
    EXPECT_EQ(pC->nFinger, -1);
    EXPECT_EQ(run.Of(2).finger, Rule::Repair);
    EXPECT_EQ(WhyUnplaced(pC, run.Of(2), run.song.T()), Unplaced::NoHandForIt);
    const Note* pB = FindNoteInSong(run.song.doc, 1);
    EXPECT_EQ(run.Of(1).finger, Rule::Repair);
    // The B's record must name the hand check the rules' placement failed, and its story must
    // quote that reason.
    EXPECT_NE(run.Of(1).repairFault, HandFault::None);
    EXPECT_NE(NoteStory(run.song.doc, pB, run.Of(1)).find("re-placed by the repair: the rules' placement failed ("),
              std::string::npos);
}

// Each case is one note. Its unplaced reason is checked, and the Japanese note line must contain
// the matching sentence: the place rule's sentence when the note is placed, or the unplaced
// sentence otherwise.
TEST(Reasons, UnplacedNotesSayWhy)
{
    struct Case {
        const char* pszWhy;
        const char* pszNote;
        Unplaced expected;
    };
    const Case cases[] = {
        {"below the sixth string", "note 30 start=0 dur=72", Unplaced::NoString},
        {"D4 fixed to the first string", "note 62 start=0 dur=72 string=1", Unplaced::FixedString},
        {"a placed and fingered note", "note 62 start=0 dur=72", Unplaced::None},
    };
    for (const Case& c : cases) {
        const Recorded run(std::string("measure 4/4\n") + c.pszNote + "\n");
        const Note* n = FindNoteInSong(run.song.doc, 0);
        EXPECT_EQ(WhyUnplaced(n, run.Of(0), run.song.T()), c.expected) << c.pszWhy;
        const std::string line = NoteLineJa(run.song.doc, n, run.Of(0));
        EXPECT_NE(line.find(c.expected == Unplaced::None ? RuleSentenceJa(run.Of(0).place) : UnplacedSentenceJa(c.expected)),
                  std::string::npos)
            << c.pszWhy << ": " << line;
    }
}

// Both loops start at 1, so the first enumerator of Rule and of Unplaced has no sentence checked.
// Each Japanese rule sentence is also compared against every earlier one, so no two rules share
// text.
TEST(Reasons, EveryRuleAndCaseHasItsOwnSentences)
{
    std::vector<std::string> seen;
    for (int i = 1; i < static_cast<int>(Rule::Count); ++i) {
        const Rule rule = static_cast<Rule>(i);
        EXPECT_STRNE(RuleSentenceJa(rule), "") << RuleName(rule);
        EXPECT_STRNE(RuleSentenceEn(rule), "") << RuleName(rule);
        EXPECT_STRNE(RuleName(rule), "-");
        for (const std::string& s : seen) EXPECT_NE(s, RuleSentenceJa(rule)) << RuleName(rule);
        seen.push_back(RuleSentenceJa(rule));
    }
    for (int i = 1; i < static_cast<int>(Unplaced::Count); ++i) {
        EXPECT_STRNE(UnplacedSentenceJa(static_cast<Unplaced>(i)), "");
        EXPECT_STRNE(UnplacedSentenceEn(static_cast<Unplaced>(i)), "");
    }
}

// For 40 seeds the same song is generated twice. One copy runs with a reason log and one without.
// The results and fingerings must match, and the log must hold one entry per note, with a place
// rule for every placed note and a finger rule for every fingered one.
TEST(Reasons, RecordingChangesNothingAndCoversEveryPlacedNote)
{
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        CSong plain;
        CSong recorded;
        GenerateSong(plain, nSeed, 12, 12, nSeed % 2 == 0);
        GenerateSong(recorded, nSeed, 12, 12, nSeed % 2 == 0);
        ReasonLog log;
        FingeringEngine::RunOptions options;
        options.pReasons = &log;
        EXPECT_EQ(FingeringEngine::Run(&recorded, options), FingeringEngine::Run(&plain));
        EXPECT_EQ(SongFingering(recorded), SongFingering(plain)) << "seed " << nSeed;
        // ASSERT here, since the loop below indexes the log by nOrdinal.
        ASSERT_EQ(log.size(), static_cast<size_t>(recorded.CountAllNotes()));
        for (const Measure* m = recorded.m_pFirstMeasure; m; m = m->pNext)
            for (const Note* n = m->pFirstNote; n; n = n->pNext) {
                const NoteReason& r = log[static_cast<size_t>(n->nOrdinal)];
                if (n->nFret != -1) {
                    EXPECT_NE(r.place, Rule::None) << "seed " << nSeed << " note " << n->nOrdinal;
                }
                if (n->nFinger != -1) {
                    EXPECT_NE(r.finger, Rule::None) << "seed " << nSeed << " note " << n->nOrdinal;
                }
            }
    }
}
