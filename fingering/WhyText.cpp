/*
 * Turns the recorded reasons into sentences, in Japanese from resource texts and in English from
 * literals. Both languages use tables indexed by the Rule and Unplaced values, and their lengths
 * are pinned to Count. NoteLineJa builds one Japanese line for a note, and NoteStory adds English
 * lines for its place and its finger. ExplainNoteJa explains one note by running the engine, with
 * a reason log, on a serialised copy of the song, so the song itself is left unchanged.
 */
#include "fingering/WhyText.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "fingering/FingeringEngine.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "res/Texts.h"
#include "song/Song.h"
#include "song/SongFile.h"

namespace Fingering {

namespace {

// Entries follow the order of the Rule values; the static_assert below checks only the count, so
// an inserted rule needs its sentence at the same index. Each entry is turned into text when
// RuleSentenceJa dereferences it.
const ScrambledText* const kRuleJa[] = {
    &txtWhyNoPlaceRule,  // None: nothing decided
    &txtWhyUserFixed,
    &txtWhyOnlyString,
    &txtWhyOpenFifthString,
    &txtWhyHandPosition,
    &txtWhyIdenticalMeasure,
    &txtWhyMatchingRun,
    &txtWhyOpeningFigure,
    &txtWhyRepeatedNote,
    &txtWhyThreeNoteFigure,
    &txtWhyCommonTone,
    &txtWhyRepeatedChord,
    &txtWhySlurPartner,
    &txtWhySlidePartner,
    &txtWhyMelodicRun,
    &txtWhyHighFourthFinger,
    &txtWhySixNoteChord,
    &txtWhyFingeredChord,
    &txtWhyShiftedShape,
    &txtWhyBesideFingered,
    &txtWhyBesideStopped,
    &txtWhyNeighbourFrets,
    &txtWhyChordWithOpenString,
    &txtWhyChordInPassage,
    &txtWhyOpenStringInChord,
    &txtWhyNeighbourOnset,
    &txtWhyChordAgainstOnset,
    &txtWhyChordShapeRecall,
    &txtWhyIdenticalEarlierNote,
    &txtWhyOpenString,
    &txtWhyFirstString,
    &txtWhyNextLowerString,
    &txtWhyIdenticalRecentNote,
    &txtWhyLoneNote,
    &txtWhyChordFingering,
    &txtWhyFingerFromStopped,
    &txtWhyFingerFromNeighbour,
    &txtWhyIdenticalEarlierFinger,
    &txtWhyFreeFinger,
    &txtWhyRepair,
};
static_assert(std::size(kRuleJa) == static_cast<size_t>(Rule::Count), "one Japanese sentence per rule");

// Only the last entry, Rule::Repair, goes through Format, which fills its %s with the fault
// phrase; every other entry is returned unformatted, so a percent sign in it is shown as written.
constexpr const char* kRuleEn[] = {
    "nothing decided it",
    "as the user fixed it",
    "only this string can sound the pitch",
    "the pitch of the open fifth string is played open",
    "the hand position marked for the note",
    "as in an identical earlier measure",
    "a run that opens or closes like an earlier measure is played alike",
    "a recurring figure keeps its fingering",
    "a repeated note stays on its string and finger",
    "a returning three-note figure is played as before",
    "a note shared by consecutive chords stays held",
    "the same grip as the same chord earlier",
    "on the string of its slur",
    "on the string and finger of its slide",
    "the whole melodic run placed in one hand shape",
    "a high little-finger note is taken on the first string",
    "a six-note chord in its narrowest grip",
    "a chord with fixed fingers placed where those fingers reach",
    "the previous chord shape, shifted",
    "where its finger falls in the hand of the stopped notes sounding with it",
    "a free finger in the hand of the stopped notes sounding with it",
    "near the frets of the notes around it",
    "a chord with an open string kept compact around it",
    "as before inside a passage of repeated chords",
    "in a chord an open string costs no finger",
    "where its finger falls in the hand of the neighbouring onset",
    "a chord placed near the hand of the neighbouring chord",
    "the hand shape of the same chord played earlier",
    "where the same note was played earlier in the measure",
    "an open string needs no finger",
    "a high note is most at home on the first string",
    "an open string's pitch stopped on the string below",
    "as the same note just before",
    "nothing else decided: as low on the neck as it goes",
    "the chord's fingers in the order of its frets",
    "from the finger of a stopped note sounding with it, by the fret difference",
    "from a neighbouring note's finger and fret, one finger per fret",
    "the finger of the same note on the same string earlier in the measure",
    "a free finger",
    "re-placed by the repair: the rules' placement failed (%s)",
};
static_assert(std::size(kRuleEn) == static_cast<size_t>(Rule::Count), "one English sentence per rule");

// Indexed by Unplaced, whose first value has no sentence of its own.
const ScrambledText* const kUnplacedJa[] = {
    &txtWhyNoPlaceRule,  // None is never shown
    &txtWhyNoString,       &txtWhyFixedString,  &txtWhyOutOfPosition, &txtWhyStringsHeld,
    &txtWhyNoPlaceRule,    &txtWhyNoHandForIt,  &txtWhyNoFingerRule,
};
static_assert(std::size(kUnplacedJa) == static_cast<size_t>(Unplaced::Count), "one sentence per case");

// The empty first entry matches the None case, which has nothing to explain.
constexpr const char* kUnplacedEn[] = {
    "",
    "no string reaches the pitch",
    "the string the user fixed cannot sound the pitch",
    "the marked hand position reaches no place of the pitch",
    "every string that can sound it is held by a note sounding with it",
    "no rule found it a place",
    "no finger is left free by the notes sounding with it",
    "no rule gave it a finger",
};
static_assert(std::size(kUnplacedEn) == static_cast<size_t>(Unplaced::Count), "one sentence per case");

// Returns the Japanese phrase for the check the rules' placement failed. None, which CreditRepair
// leaves when neither a failing pair nor the completion pass accounts for a change, falls through
// to the moved-with phrase.
const char* FaultJa(HandFault f)
{
    switch (f) {
    case HandFault::SameString: return txtWhyFaultSameString;
    case HandFault::OneFingerTwoFrets: return txtWhyFaultOneFingerTwoFrets;
    case HandFault::Stretch: return txtWhyFaultStretch;
    case HandFault::FastShift: return txtWhyFaultFastShift;
    case HandFault::Unfinished: return txtWhyFaultUnfinished;
    case HandFault::None: break;
    }
    return txtWhyFaultMovedWith;
}

// Gives the English phrases for the same cases as FaultJa, with the same fallthrough for None.
const char* FaultEn(HandFault f)
{
    switch (f) {
    case HandFault::SameString: return "two notes on one string";
    case HandFault::OneFingerTwoFrets: return "one finger on two frets";
    case HandFault::Stretch: return "a stretch no hand makes";
    case HandFault::FastShift: return "a leap of the hand too fast to make";
    case HandFault::Unfinished: return "a note the rules left without string or finger";
    case HandFault::None: break;
    }
    return "moved with a linked or repeated note";
}

// Output longer than 511 characters is cut by snprintf. Arguments are passed by value into a C
// varargs call, so callers pass strings as c_str().
template <class... Args>
std::string Format(const char* pszFormat, Args... args)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, pszFormat, args...);
    return buf;
}

// A rule's sentence with the failed check filled in for the repair.
std::string RuleText(Rule rule, HandFault fault, bool bJapanese)
{
    if (bJapanese) return rule == Rule::Repair ? Format(RuleSentenceJa(rule), FaultJa(fault)) : RuleSentenceJa(rule);
    return rule == Rule::Repair ? Format(RuleSentenceEn(rule), FaultEn(fault)) : RuleSentenceEn(rule);
}

// " (measure M, note O)" after a copied decision, in the language asked for.
std::string CopiedFrom(const CSong& song, int nFrom, bool bJapanese)
{
    const Note* pFrom = FindNoteInSong(song, nFrom);
    if (!pFrom) return {};
    if (bJapanese) return Format(txtWhyCopiedFrom, pFrom->pMeasure->nNumber, nFrom);
    return Format(" (measure %d, note %d)", pFrom->pMeasure->nNumber, nFrom);
}

std::string PlaceText(const CSong& song, const NoteReason& r, bool bJapanese)
{
    return RuleText(r.place, r.repairFault, bJapanese) + CopiedFrom(song, r.nPlaceFrom, bJapanese);
}

std::string FingerText(const CSong& song, const NoteReason& r, bool bJapanese)
{
    return RuleText(r.finger, r.repairFault, bJapanese) + CopiedFrom(song, r.nFingerFrom, bJapanese);
}

}  // namespace

// Callers pass values below Count; the cast is used directly as the table index.
const char* RuleSentenceJa(Rule rule) { return *kRuleJa[static_cast<size_t>(rule)]; }
const char* RuleSentenceEn(Rule rule) { return kRuleEn[static_cast<size_t>(rule)]; }
const char* UnplacedSentenceJa(Unplaced why) { return *kUnplacedJa[static_cast<size_t>(why)]; }
const char* UnplacedSentenceEn(Unplaced why) { return kUnplacedEn[static_cast<size_t>(why)]; }

// Walks every measure in order and returns the first note holding the ordinal, so each call costs
// a scan of the whole song.
const Note* FindNoteInSong(const CSong& song, int nOrdinal)
{
    if (nOrdinal < 0) return nullptr;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            if (n->nOrdinal == nOrdinal) return n;
    return nullptr;
}

// Builds one of four shapes: unplaced, placed without a finger, open, or stopped. Strings are
// shown from 1, so index 0 reads as string 1. The finger's reason is added only for stopped notes
// whose finger came from a rule other than the place's.
std::string NoteLineJa(const CSong& song, const Note* n, const NoteReason& r)
{
    const Unplaced why = WhyUnplaced(n, r, song.m_nTuning);
    if (n->nString == -1 || n->nFret == -1) return Format(txtWhyTipUnplaced, UnplacedSentenceJa(why));
    const int nString = n->nString + 1;
    if (n->nFinger == -1) return Format(txtWhyTipNoFinger, nString, n->nFret, UnplacedSentenceJa(why));
    std::string reason = PlaceText(song, r, true);
    // The finger's own reason only when another rule gave it.
    if (r.finger != r.place && n->nFret != 0) reason += "  " + Format(txtWhyFingerPart, FingerText(song, r, true).c_str());
    if (n->nFret == 0) return Format(txtWhyTipOpen, nString, reason.c_str());
    return Format(txtWhyTipStopped, nString, n->nFret, n->nFinger, reason.c_str());
}

// Starts from the Japanese line and then adds English lines for the place and the finger, stopping
// at the first one missing, with the Unplaced sentence saying why.
std::string NoteStory(const CSong& song, const Note* n, const NoteReason& r)
{
    std::string out = NoteLineJa(song, n, r) + "\n";
    const Unplaced why = WhyUnplaced(n, r, song.m_nTuning);
    if (n->nString == -1 || n->nFret == -1) return out + "no string: " + UnplacedSentenceEn(why) + "\n";
    out += Format("string %d, fret %d: ", n->nString + 1, n->nFret) + PlaceText(song, r, false) + "\n";
    if (n->nFinger == -1) return out + "no finger: " + UnplacedSentenceEn(why) + "\n";
    return out + Format("finger %d: ", n->nFinger) + FingerText(song, r, false) + "\n";
}

// Writes the song into memory and reads it back as a copy, so that the engine's sorting,
// renumbering and placing happen on the copy. It returns an empty string if the magic is not
// found, if the note is not in the song, or if its ordinal is outside the log.
std::string ExplainNoteJa(const CSong& song, const Note* pNote)
{
    CMemFile out;
    CArchive store(&out, CArchive::store);
    WriteSong(store, song, 0);
    store.Close();
    const std::vector<BYTE> bytes = out.Data();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive load(&in, CArchive::load);
    CSong copy;
    int nTempo = 0;
    if (!SkipSongMagic(load)) return {};
    ReadSongBody(load, copy, nTempo);
    // The same note of the copy: same measure, same place in the list, found before the engine
    // sorts the lists.
    const Note* pTwin = nullptr;
    // Matches by position, walking both songs in step: the note's pointer is found in the song,
    // and the note at the same place in the copy's unsorted lists is taken as its twin.
    for (const Measure *m = song.m_pFirstMeasure, *c = copy.m_pFirstMeasure; m && c && !pTwin; m = m->pNext, c = c->pNext)
        for (const Note *n = m->pFirstNote, *k = c->pFirstNote; n && k; n = n->pNext, k = k->pNext)
            if (n == pNote) {
                pTwin = k;
                break;
            }
    if (!pTwin) return {};
    ReasonLog log;
    FingeringEngine::RunOptions options;
    options.pReasons = &log;
    FingeringEngine::Run(&copy, options);
    // The twin's ordinal is read only after the run, since preparing the copy numbers its notes.
    if (pTwin->nOrdinal < 0 || pTwin->nOrdinal >= static_cast<int>(log.size())) return {};
    return NoteLineJa(copy, pTwin, log[static_cast<size_t>(pTwin->nOrdinal)]);
}

}  // namespace Fingering
