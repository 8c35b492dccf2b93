// Import: each mapping from MusicXML to the song, a table of small scores per rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <pugixml.hpp>

#include "tests/exchange/ImportedSong.h"
#include "tests/exchange/ScoreText.h"

namespace {

// A treble clef with no octave change: the first table shows that a guitar part in it is taken as
// written an octave up.
const std::string kPlainTreble =
    "<attributes><divisions>1</divisions><clef><sign>G</sign><line>2</line></clef></attributes>";

std::string MeasureXml(const std::string& content, const std::string& attrs = "")
{
    // Attributes come before the notes, so they apply from the measure's start.
    return "<measure>" + attrs + content + "</measure>";
}

std::string Technical(const std::string& marks) { return "<notations><technical>" + marks + "</technical></notations>"; }

// Starts are within each measure, unlike TimedNotes, and the order is the song's.
std::vector<std::tuple<int, int, int>> StartsDurationsPitches(const Imported& r)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const Note* n : r.Notes()) out.emplace_back(n->nStart, n->nDuration, n->nPitch);
    return out;
}

TEST(MusicXmlImport, SoundingPitchWhateverTheGuitarConvention)
{
    // An octave down with no diatonic or chromatic step.
    const std::string kTranspose =
        "<attributes><divisions>1</divisions><clef><sign>G</sign><line>2</line></clef><transpose><diatonic>0</diatonic>"
        "<chromatic>0</chromatic><octave-change>-1</octave-change></transpose></attributes>";
    struct Case {
        const char* why;
        std::string part, attrs, marks;
        int nOctave, nPitch, nCorrection;
    } cases[] = {
        {"octave clef: the pitch is where it sounds", "Guitar", kGuitarAttributes, "", 2, 40, 0},
        {"transposing part, an octave down", "Guitar", kTranspose, "", 3, 40, 0},
        {"plain treble clef in a guitar part: written an octave up", "Classical Guitar", kPlainTreble, "", 3, 40, 0},
        {"the Japanese name counts as guitar", "ギター", kPlainTreble, "", 3, 40, 0},
        {"a part that is no guitar sounds as written", "Flute", kPlainTreble, "", 4, 64, 0},
        {"fret marks put a guitar written as sounding right", "Flute", kPlainTreble,
         Technical("<string>6</string><fret>0</fret>"), 3, 40, -12},
        {"fret marks that agree change nothing", "Guitar", kGuitarAttributes, Technical("<string>6</string><fret>0</fret>"),
         2, 40, 0},
    };
    // Pitches are MIDI numbers: E2 is 40, E3 52, E4 64. In the flute case, the open sixth-string
    // mark says the written E3 is really 40, so the import lowers the note an octave.
    for (const Case& c : cases) {
        // One E of four divisions in one measure, with the case's attributes, marks and part name.
        const Imported r = ImportText(OnePartScore(MeasureXml(NoteXml("E", c.nOctave, 4, c.marks), c.attrs), c.part));
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        ASSERT_EQ(r.Notes().size(), 1u) << c.why;
        EXPECT_EQ(r.Notes()[0]->nPitch, c.nPitch) << c.why;
        // The correction is in semitones, and zero unless fret marks disagree with the pitch read.
        EXPECT_EQ(r.report.nOctaveCorrection, c.nCorrection) << c.why;
    }
}

TEST(MusicXmlImport, DurationsOfAnyDivisionInTicks)
{
    // nCount Es in a row, each nDuration divisions long.
    auto notes = [](int nCount, int nDuration) {
        std::string s;
        for (int i = 0; i < nCount; ++i) s += NoteXml("E", 3, nDuration);
        return s;
    };
    auto attrs = [](int nDivisions) {
        return "<attributes><divisions>" + std::to_string(nDivisions) + "</divisions></attributes>";
    };
    struct Case {
        const char* why;
        std::string measure;
        std::vector<std::pair<int, int>> startsDurations;
        int nRounded;
    } cases[] = {
        {"480 to a quarter", MeasureXml(notes(2, 480), attrs(480)), {{0, 72}, {72, 72}}, 0},
        {"triplet eighths exact", MeasureXml(notes(3, 1), attrs(3)), {{0, 24}, {24, 24}, {48, 24}}, 0},
        {"quintuplet sixteenths rounded, with no drift", MeasureXml(notes(5, 1), attrs(5)),
         {{0, 14}, {14, 15}, {29, 14}, {43, 15}, {58, 14}}, 5},
        {"a 64th is four and a half ticks", MeasureXml(notes(2, 1), attrs(16)), {{0, 5}, {5, 4}}, 2},
    };
    // The song counts 72 ticks a quarter. At 5 divisions a quarter, a division is 14.4 ticks.
    // Positions are rounded, not lengths, so starts 0, 14, 29, 43, 58 and the end at 72 give
    // lengths 14, 15, 14, 15, 14, which still fill the quarter. At 16 divisions a division is 4.5
    // ticks: the second start rounds up to 5 and the end falls at 9, leaving 4.
    for (const Case& c : cases) {
        const Imported r = ImportText(OnePartScore(c.measure));
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        std::vector<std::pair<int, int>> got;
        for (const Note* n : r.Notes()) got.emplace_back(n->nStart, n->nDuration);
        EXPECT_EQ(got, c.startsDurations) << c.why;
        // Each note whose start or length was rounded counts once: all five quintuplets and both
        // 64ths.
        EXPECT_EQ(r.report.CountOf(ImportIssue::kRounded), c.nRounded) << c.why;
    }
}

TEST(MusicXmlImport, ChordsVoicesTiesAndSkippedNotes)
{
    const std::string kVoice = "<voice>1</voice>";
    struct Case {
        const char* why;
        std::string measures;
        std::vector<std::tuple<int, int, int>> notes;  // start, duration, pitch
        ImportIssue issue;
        int nIssueCount;
    } cases[] = {
        {"a chord, then a bass in a second voice after backup",
         MeasureXml(NoteXml("E", 3, 1) + NoteXml("G", 3, 1, "", "<chord/>") + "<backup><duration>1</duration></backup>" +
                     NoteXml("E", 2, 4, "<voice>2</voice>"),
                 kGuitarAttributes),
         {{0, 288, 40}, {0, 72, 52}, {0, 72, 55}}, ImportIssue::kGrace, 0},
        {"forward leaves a gap", MeasureXml("<forward><duration>2</duration></forward>" + NoteXml("A", 2, 2), kGuitarAttributes),
         {{144, 144, 45}}, ImportIssue::kGrace, 0},
        {"a tie across the bar line is one longer note",
         MeasureXml("<forward><duration>2</duration></forward>" + NoteXml("E", 2, 2, "<tie type=\"start\"/>"), kGuitarAttributes) +
             MeasureXml(NoteXml("E", 2, 1, "<tie type=\"stop\"/>") + NoteXml("G", 2, 1)),
         {{144, 216, 40}, {72, 72, 43}}, ImportIssue::kGrace, 0},
        {"a grace note takes no time and is skipped",
         MeasureXml("<note><grace/><pitch><step>F</step><octave>3</octave></pitch></note>" + NoteXml("E", 3, 1), kGuitarAttributes),
         {{0, 72, 52}}, ImportIssue::kGrace, 1},
        {"a cue note takes its time and is skipped",
         MeasureXml(NoteXml("F", 3, 1, "", "<cue/>") + NoteXml("E", 3, 1), kGuitarAttributes), {{72, 72, 52}}, ImportIssue::kCue, 1},
        {"a rest takes its time", MeasureXml("<note><rest/><duration>1</duration></note>" + NoteXml("E", 3, 1), kGuitarAttributes),
         {{72, 72, 52}}, ImportIssue::kGrace, 0},
        {"an unpitched note is skipped",
         MeasureXml("<note><unpitched><display-step>E</display-step><display-octave>4</display-octave></unpitched>"
                 "<duration>1</duration></note>" + NoteXml("E", 3, 1), kGuitarAttributes),
         {{72, 72, 52}}, ImportIssue::kUnpitched, 1},
        {"a pitch above the staff moves down by octaves",
         MeasureXml(NoteXml("C", 8, 1), kGuitarAttributes), {{0, 72, 72}}, ImportIssue::kOutOfRange, 1},
        {"a pitch below the staff moves up by octaves",
         MeasureXml(NoteXml("C", 1, 1), kGuitarAttributes), {{0, 72, 36}}, ImportIssue::kOutOfRange, 1},
    };
    // The chord's G shares the E's start. A backup of one returns to the measure's start for the
    // voice-2 E2 whole note of 288 ticks, which is listed first though read last. In the tie case,
    // both E2s become one note of 216 ticks from 144, and the second measure's G2 (43) starts at
    // 72. Cases with nothing to report count kGrace and expect zero.
    for (const Case& c : cases) {
        const Imported r = ImportText(OnePartScore(c.measures));
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        EXPECT_EQ(StartsDurationsPitches(r), c.notes) << c.why;
        // Octave moves: C8 (108) comes down three octaves to 72, and C1 (24) goes up one to 36.
        EXPECT_EQ(r.report.CountOf(c.issue), c.nIssueCount) << c.why;
    }
}

TEST(MusicXmlImport, SettingsKeyTimePickupTempoTuningAndCapo)
{
    const std::string kDetails =
        "<staff-details><staff-lines>6</staff-lines>"
        "<staff-tuning line=\"1\"><tuning-step>D</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
        "<staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
        "<staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
        "<staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
        "<staff-tuning line=\"5\"><tuning-step>B</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
        "<staff-tuning line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>"
        "<capo>2</capo></staff-details>";
    // implicit="yes" marks a pickup: its one quarter makes measure 1 a 1/4 measure, counted once
    // as short.
    const std::string first =
        "<measure implicit=\"yes\"><attributes><divisions>1</divisions><key><fifths>1</fifths><mode>minor</mode></key>"
        "<time><beats>3</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line>"
        "<clef-octave-change>-1</clef-octave-change></clef>" + kDetails + "</attributes>"
        "<direction><direction-type><words>Andante</words></direction-type><sound tempo=\"88.4\"/></direction>" +
        NoteXml("E", 2, 1) + "</measure>";
    // A later tempo is reported as a change and does not replace the first.
    const std::string second = MeasureXml(NoteXml("E", 2, 3) + "<sound tempo=\"60\"/>");
    // Key and time change at measure 3; 3+3 beats of an eighth make 6/8.
    const std::string third = MeasureXml(NoteXml("E", 2, 3),
                                      "<attributes><key><fifths>-2</fifths></key><time><beats>3+3</beats>"
                                      "<beat-type>8</beat-type></time></attributes>");
    const Imported r = ImportText(OnePartScore(first + second + third));
    ASSERT_TRUE(r.ok) << r.error;
    const int kDropD[6] = {64, 59, 55, 50, 45, 38};
    EXPECT_TRUE(std::equal(kDropD, kDropD + 6, r.song->m_nTuning));
    EXPECT_EQ(r.song->m_nCapo, 2);
    // Pitches are kept without the capo: written E2 (40) less 2 frets is 38.
    EXPECT_EQ(r.Notes()[0]->nPitch, 38) << "E2 sounding through capo 2 is the open drop-D string";
    // Tempo 88.4 comes in as 88.
    EXPECT_EQ(r.nTempo, 88);
    EXPECT_EQ(r.report.CountOf(ImportIssue::kTempoChange), 1);
    const Measure* m1 = r.MeasureAt(1);
    const Measure* m2 = r.MeasureAt(2);
    const Measure* m3 = r.MeasureAt(3);
    // One sharp in the pickup gives key type 1 with a count of 1.
    EXPECT_EQ(std::tie(m1->nBeats, m1->nBeatUnit, m1->nKeyType, m1->nKeyCount), std::make_tuple(1, 4, 1, 1))
        << "the pickup is a short measure";
    EXPECT_EQ(std::tie(m2->nBeats, m2->nBeatUnit), std::make_tuple(3, 4));
    // Two flats give key type -1 with a count of 2.
    EXPECT_EQ(std::tie(m3->nBeats, m3->nBeatUnit, m3->nKeyType, m3->nKeyCount), std::make_tuple(6, 8, -1, 2));
    EXPECT_EQ(r.report.CountOf(ImportIssue::kShortMeasure), 1);
}

TEST(MusicXmlImport, GuitarMarksBecomeFixedValuesUnlessLeftOut)
{
    // other-technical V is read as position 5.
    const std::string kMarks = "<notations><technical><string>2</string><fingering>3</fingering>"
                               "<other-technical>V</other-technical></technical>"
                               "<articulations><staccato/></articulations></notations>";
    // level suggested marks an editor's choice, so this string and finger are not fixed on the
    // note.
    const std::string kSuggested =
        "<notations><level>suggested</level><technical><string>1</string><fingering>1</fingering></technical></notations>";
    const std::string score = OnePartScore(MeasureXml(NoteXml("E", 4, 1, kMarks) + NoteXml("E", 4, 1, kSuggested) +
                                                       NoteXml("E", 5, 1, Technical("<harmonic><natural/></harmonic>")) +
                                                       NoteXml("A", 3, 1, Technical("<string>6</string>")),
                                                   kGuitarAttributes));
    const Imported with = ImportText(score);
    ASSERT_TRUE(with.ok) << with.error;
    const auto n = with.Notes();
    ASSERT_EQ(n.size(), 4u);
    // String, finger and position are fixed from the marks; staccato comes from the articulations.
    EXPECT_EQ(std::tie(n[0]->nUserString, n[0]->nUserFinger, n[0]->nPosition), std::make_tuple(2, 3, 5));
    EXPECT_EQ(n[0]->chStaccato, 1);
    EXPECT_EQ(std::tie(n[1]->nUserString, n[1]->nUserFinger), std::make_tuple(-1, -1)) << "an editor's suggestion is not fixed";
    EXPECT_EQ(n[2]->nHarmonic, 12) << "E5 is the first string's twelfth-fret harmonic";
    EXPECT_EQ(n[3]->nUserString, 6) << "A3 is the sixth string's fifth fret";

    ImportOptions without;
    // With bFingering false, string, finger and position are left out, while staccato and the
    // harmonic stay.
    without.bFingering = false;
    const Imported bare = ImportText(score, without);
    ASSERT_TRUE(bare.ok) << bare.error;
    const auto b = bare.Notes();
    EXPECT_EQ(std::tie(b[0]->nUserString, b[0]->nUserFinger, b[0]->nPosition), std::make_tuple(-1, -1, -1));
    EXPECT_EQ(b[0]->chStaccato, 1) << "staccato is no fingering";
    EXPECT_EQ(b[2]->nHarmonic, 12);

    // The note stays, but its string-1 mark is dropped and reported once.
    const Imported wrong = ImportText(OnePartScore(MeasureXml(NoteXml("E", 2, 1, Technical("<string>1</string>")), kGuitarAttributes)));
    EXPECT_EQ(wrong.Notes()[0]->nUserString, -1) << "low E cannot be played on the first string";
    EXPECT_EQ(wrong.report.CountOf(ImportIssue::kMarkDropped), 1);
}

TEST(MusicXmlImport, SlursAndSlidesBetweenTouchingNotes)
{
    // number defaults to 1; kind is slur, slide or glissando.
    auto link = [](const char* kind, const char* type, int number = 1) {
        return "<notations><" + std::string(kind) + " type=\"" + type + "\" number=\"" + std::to_string(number) +
               "\"/></notations>";
    };
    const std::string kRest = "<note><rest/><duration>1</duration></note>";
    struct Case {
        const char* why;
        std::string measures;
        std::vector<int> slurs, slides;
        int nSlurDropped;
    } cases[] = {
        {"adjacent notes in one measure", MeasureXml(NoteXml("E", 3, 2, link("slur", "start")) + NoteXml("F", 3, 2, link("slur", "stop")), kGuitarAttributes),
         {1, 1}, {0, 0}, 0},
        {"a slur over three notes of one voice", MeasureXml(NoteXml("E", 3, 1, link("slur", "start")) + NoteXml("F", 3, 1) +
                                                             NoteXml("G", 3, 2, link("slur", "stop")), kGuitarAttributes),
         {1, 1, 1}, {0, 0, 0}, 0},
        {"a rest in between: no group", MeasureXml(NoteXml("E", 3, 1, link("slur", "start")) + kRest + NoteXml("F", 3, 2, link("slur", "stop")), kGuitarAttributes),
         {0, 0}, {0, 0}, 1},
        {"a slide across the bar line continues into the next measure",
         MeasureXml("<forward><duration>3</duration></forward>" + NoteXml("E", 3, 1, link("slide", "start")), kGuitarAttributes) +
             MeasureXml(NoteXml("G", 3, 4, link("slide", "stop"))),
         {0, 0}, {1, -1}, 0},
        {"a glissando is a slide", MeasureXml(NoteXml("E", 3, 2, link("glissando", "start")) + NoteXml("A", 3, 2, link("glissando", "stop")), kGuitarAttributes),
         {0, 0}, {1, 1}, 0},
        {"a stop read before its start, which a later voice holds",
         MeasureXml(kRest + kRest + NoteXml("F", 3, 2, link("slur", "stop")) + "<backup><duration>4</duration></backup>" +
                     NoteXml("E", 3, 2, "<voice>2</voice>" + link("slur", "start")), kGuitarAttributes),
         {1, 1}, {0, 0}, 0},
    };
    // Group values per note in song order, with 0 meaning no group. A slide crossing the bar line
    // has 1 on its first note and -1 on the note it runs into. Joined notes must touch: the rest
    // in the third case breaks the slur, which is reported as dropped. In the last case, voice 2's
    // E ends at 144, where voice 1's F starts, so the stop read first still closes that slur.
    for (const Case& c : cases) {
        const Imported r = ImportText(OnePartScore(c.measures));
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        std::vector<int> slurs, slides;
        for (const Note* n : r.Notes()) slurs.push_back(n->chSlurGroup), slides.push_back(n->chSlideGroup);
        EXPECT_EQ(slurs, c.slurs) << c.why;
        EXPECT_EQ(slides, c.slides) << c.why;
        EXPECT_EQ(r.report.CountOf(ImportIssue::kSlurDropped), c.nSlurDropped) << c.why;
    }
}

// Two parts of one measure each: a whole-note C3 in P1 and E3 in P2, with names and attributes per
// part.
std::string TwoPartScore(const std::string& name1, const std::string& attrs1, const std::string& name2,
                         const std::string& attrs2)
{
    auto part = [](const char* id, const std::string& attrs, const char* step) {
        return std::string("<part id=\"") + id + "\">" + MeasureXml(NoteXml(step, 3, 4), attrs) + "</part>";
    };
    return "<score-partwise><part-list><score-part id=\"P1\"><part-name>" + name1 +
           "</part-name></score-part><score-part id=\"P2\"><part-name>" + name2 + "</part-name></score-part></part-list>" +
           part("P1", attrs1, "C") + part("P2", attrs2, "E") + "</score-partwise>";
}

const std::string kSixLines =
    "<staff-details><staff-lines>6</staff-lines>"
    "<staff-tuning line=\"1\"><tuning-step>E</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"5\"><tuning-step>B</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>"
    "<staff-tuning line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave></staff-tuning></staff-details>";

TEST(MusicXmlImport, PartChoice)
{
    const std::string kTuned = "<attributes><divisions>1</divisions>" + kSixLines + "</attributes>";
    struct Case {
        const char* why;
        std::string score, part, chosen;
    } cases[] = {
        {"the part named guitar", TwoPartScore("Flute", kPlainTreble, "Guitar", kPlainTreble), "", "Guitar"},
        {"six tuned lines before a name", TwoPartScore("Guitar", kPlainTreble, "Voice", kTuned), "", "Voice"},
        {"else the first part", TwoPartScore("Flute", kPlainTreble, "Oboe", kPlainTreble), "", "Flute"},
        {"the part asked for", TwoPartScore("Flute", kPlainTreble, "Guitar", kPlainTreble), "P1", "Flute"},
    };
    // An asked part comes first, then six tuned lines, then a guitar name, then the first part:
    // "Voice" wins over "Guitar" by its tuned lines. An empty strPart asks for none.
    for (const Case& c : cases) {
        ImportOptions options;
        options.strPart = c.part;
        const Imported r = ImportText(c.score, options);
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        // The chosen part is reported by its name, not its id, so asking for P1 reports "Flute".
        EXPECT_EQ(r.report.strPart, c.chosen) << c.why;
    }
    // Parsed with pugixml to reach the part list: two parts named as guitars both stay candidates,
    // so the import does not pick one alone.
    pugi::xml_document doc;
    doc.load_string(TwoPartScore("Guitar 1", kPlainTreble, "Guitar 2", kPlainTreble).c_str());
    EXPECT_EQ(GuitarCandidates(ListParts(doc.child("score-partwise"))).size(), 2u) << "two guitars: the user chooses";
}

TEST(MusicXmlImport, TabStaffGivesMarksNotNotes)
{
    // kSixLines.substr(0, 14) is "<staff-details", so the number attribute lands inside its start
    // tag and ties the tuning to staff 2.
    const std::string attrs = "<attributes><divisions>1</divisions><staves>2</staves><clef number=\"1\"><sign>G</sign>"
                              "<line>2</line><clef-octave-change>-1</clef-octave-change></clef><clef number=\"2\">"
                              "<sign>TAB</sign><line>5</line></clef>" + kSixLines.substr(0, 14) +
                              " number=\"2\"" + kSixLines.substr(14) + "</attributes>";
    const std::string tab = "<staff>2</staff>" + Technical("<string>5</string><fret>7</fret>");
    // The same E3 is written on both staves, the second after a backup; the TAB staff's note adds
    // its string mark to the staff-1 note instead of becoming a second note.
    const Imported r = ImportText(OnePartScore(MeasureXml(NoteXml("E", 3, 4, "<staff>1</staff>") +
                                                       "<backup><duration>4</duration></backup>" + NoteXml("E", 3, 4, tab),
                                                   attrs)));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.Notes().size(), 1u);
    EXPECT_EQ(r.Notes()[0]->nUserString, 5);

    // With only a TAB staff, its notes are the music: string 5 at fret 7 in standard tuning is 45
    // + 7 = 52, matching E3.
    const Imported tabOnly = ImportText(OnePartScore(MeasureXml(
        NoteXml("E", 3, 4, Technical("<string>5</string><fret>7</fret>")),
        "<attributes><divisions>1</divisions><clef><sign>TAB</sign><line>5</line></clef>" + kSixLines + "</attributes>")));
    ASSERT_TRUE(tabOnly.ok) << tabOnly.error;
    ASSERT_EQ(tabOnly.Notes().size(), 1u) << "a part of TAB alone has its notes there";
    EXPECT_EQ(tabOnly.Notes()[0]->nPitch, 52);
}

TEST(MusicXmlImport, TimewiseScoreReadsAsPartwise)
{
    // Timewise nests each part inside each measure; here there are two measures of one part.
    const std::string score =
        "<score-timewise><part-list><score-part id=\"P1\"><part-name>Guitar</part-name></score-part></part-list>"
        "<measure number=\"1\"><part id=\"P1\">" + kGuitarAttributes + NoteXml("E", 2, 4) + "</part></measure>"
        "<measure number=\"2\"><part id=\"P1\">" + NoteXml("A", 2, 4) + "</part></measure></score-timewise>";
    const Imported r = ImportText(score);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.Notes().size(), 2u);
    // The second note lands in measure 2 as A2 (45).
    EXPECT_EQ(r.Notes()[1]->pMeasure->nNumber, 2);
    EXPECT_EQ(r.Notes()[1]->nPitch, 45);
}

TEST(MusicXmlImport, LongScoresAreImportedWithANoteOnTheEngineLimit)
{
    std::string measures;
    // 201 whole-note measures, with attributes only in the first.
    for (int i = 0; i < 201; ++i) measures += MeasureXml(NoteXml("E", 2, 4), i == 0 ? kGuitarAttributes : "");
    const Imported r = ImportText(OnePartScore(measures));
    ASSERT_TRUE(r.ok) << r.error;
    // All 201 measures come in, and the report's text mentions 200.
    EXPECT_EQ(r.song->CountMeasures(), 201);
    EXPECT_NE(r.report.Text().find("200"), std::string::npos) << r.report.Text();
}

TEST(MusicXmlImport, BadInputNamesTheFileAndWhatIsWrong)
{
    std::string million;
    // A million empty measures, refused with a message naming 5000.
    for (int i = 0; i < 1000000; ++i) million += "<measure/>";
    std::string wide = "<score-timewise><part-list>";
    // 1001 parts by 1000 measures come to about a million part-measures, with no notes at all.
    for (int i = 0; i < 1001; ++i) wide += "<score-part id=\"P" + std::to_string(i) + "\"/>";
    wide += "</part-list>";
    for (int i = 0; i < 1000; ++i) wide += "<measure/>";
    wide += "</score-timewise>";
    const std::string kOneNote = NoteXml("E", 2, 1);
    std::string notes400k;
    // 400001 empty note elements, one more than the 400000 the message names.
    for (int i = 0; i <= 400000; ++i) notes400k += "<note/>";
    const std::string kPart = "<part id=\"P1\">" + kGuitarAttributes + kOneNote + "</part>";
    // The same id twice in the list, and below the same part twice in one measure; each is refused
    // naming P1.
    const std::string dupList = "<score-timewise><part-list><score-part id=\"P1\"/><score-part id=\"P1\"/></part-list>"
                                "<measure>" + kPart + "</measure></score-timewise>";
    const std::string dupCell = "<score-timewise><part-list><score-part id=\"P1\"/></part-list><measure>" + kPart + kPart +
                                "</measure></score-timewise>";
    struct Case {
        const char* why;
        std::string bytes, says;
    } cases[] = {
        {"malformed XML", "<score-partwise><part", "XML"},
        {"a zip that is no MusicXML", std::string("PK\x03\x04", 4) + std::string(60, 'x'), "圧縮"},
        {"another XML document", "<html><body/></html>", "MusicXML"},
        {"no parts", "<score-partwise><part-list/></score-partwise>", "パートがありません"},
        {"rests only", OnePartScore(MeasureXml("<note><rest/><duration>4</duration></note>", kGuitarAttributes)), "音程のある音符"},
        {"divisions 0", OnePartScore(MeasureXml(kOneNote, "<attributes><divisions>0</divisions></attributes>")), "divisions"},
        {"a negative duration", OnePartScore(MeasureXml(NoteXml("E", 2, -1), kGuitarAttributes)), "音価"},
        {"a negative backup", OnePartScore(MeasureXml(kOneNote + "<backup><duration>-3</duration></backup>", kGuitarAttributes)), "backup"},
        {"a million measures", OnePartScore(million), "5000"},
        {"more notes than any score, refused before the tree is built", OnePartScore(MeasureXml(notes400k)), "400000"},
        {"a timewise score that would be a million part-measures", wide, "大きすぎ"},
        {"a measure too long for the song", OnePartScore(MeasureXml(NoteXml("E", 2, 1000), kGuitarAttributes)), "長すぎ"},
        {"a tuning outside MIDI", OnePartScore(MeasureXml(kOneNote, "<attributes><divisions>1</divisions>" +
             kSixLines.substr(0, kSixLines.find("<tuning-octave>2")) + "<tuning-octave>12" +
             kSixLines.substr(kSixLines.find("</tuning-octave>")) + "</attributes>")), "調弦"},
        {"a part id twice in a timewise list", dupList, "P1"},
        {"a part twice in one timewise measure", dupCell, "P1"},
        {"a part asked for that is not there", OnePartScore(MeasureXml(kOneNote)), "P7"},
    };
    // The tuning case replaces the first string's octave 2 with 12, which puts the pitch above
    // MIDI's 127.
    for (const Case& c : cases) {
        ImportOptions options;
        // Only the last case's why contains "asked", so only it asks for P7, which the one-part
        // score lacks.
        if (std::string(c.why).find("asked") != std::string::npos) options.strPart = "P7";
        const Imported r = ImportText(c.bytes, options);
        EXPECT_FALSE(r.ok) << c.why;
        // Every failure must name "case.musicxml", the name ImportText passes.
        EXPECT_NE(r.error.find("case.musicxml"), std::string::npos) << c.why << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.why << ": " << r.error;
    }
}

TEST(MusicXmlImport, NumbersNoPitchOrLengthCanHoldAreRefused)
{
    // The alter value goes inside an E3 note.
    auto pitch = [](const std::string& alter) {
        return "<note><pitch><step>E</step><alter>" + alter + "</alter><octave>3</octave></pitch><duration>1</duration></note>";
    };
    auto duration = [](const std::string& d) {
        return "<note><pitch><step>E</step><octave>3</octave></pitch><duration>" + d + "</duration></note>";
    };
    // tuning-alter goes into the first staff line only, just before its octave.
    auto tuning = [](const std::string& alter) {
        std::string lines = kSixLines;
        const std::string at = "<tuning-octave>2</tuning-octave>";
        lines.insert(lines.find(at), "<tuning-alter>" + alter + "</tuning-alter>");
        return "<attributes><divisions>1</divisions>" + lines + "</attributes>";
    };
    struct Case {
        std::string measure, says;
    } cases[] = {
        {MeasureXml(pitch("2147483647"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch("-2147483648"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch("1e300"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch("-1e300"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch("NaN"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch("inf"), kGuitarAttributes), "音高"},
        {MeasureXml(pitch(""), kGuitarAttributes), "音高"},
        {MeasureXml(duration("1e308"), kGuitarAttributes), "音価"},
        {MeasureXml(duration("NaN"), kGuitarAttributes), "音価"},
        {MeasureXml(duration("inf"), kGuitarAttributes), "音価"},
        {MeasureXml(duration(""), kGuitarAttributes), "音価"},
        {MeasureXml(NoteXml("E", 3, 1), tuning("2147483647")), "調弦"},
        {MeasureXml(NoteXml("E", 3, 1), tuning("NaN")), "調弦"},
        {MeasureXml(NoteXml("E", 3, 1), "<attributes><divisions>1e300</divisions></attributes>"), "divisions"},
        {MeasureXml(NoteXml("E", 3, 1) + "<backup><duration>NaN</duration></backup>", kGuitarAttributes), "backup"},
    };
    // Each value that a pitch, length, tuning, divisions or backup cannot hold must fail with a
    // message about that field: alters at the int limits, huge exponents, NaN, inf and empty text.
    for (const Case& c : cases) {
        const Imported r = ImportText(OnePartScore(c.measure));
        EXPECT_FALSE(r.ok) << c.measure;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.measure << ": " << r.error;
    }
    // Spaces around a number are allowed: E3 (52) raised by one is 53.
    const Imported sharp = ImportText(OnePartScore(MeasureXml(pitch(" 1 "), kGuitarAttributes)));
    ASSERT_TRUE(sharp.ok) << sharp.error;
    EXPECT_EQ(sharp.Notes()[0]->nPitch, 53) << "an alteration of one with spaces around it";
}

TEST(MusicXmlImport, MarksThatCannotBelongAreDroppedAndTheNoteKept)
{
    struct Case {
        std::string marks, says;
    } cases[] = {
        {"<string>0</string>", "弦番号 0"},
        {"<string>9</string>", "弦番号 9"},
        {"<string>x</string>", "読み取れません"},
        {"<fret>30</fret>", "フレット 30"},
        {"<fingering>7</fingering>", "指番号 7"},
    };
    // Each bad mark on the first note is dropped and reported once, with a prefix naming measure
    // 1. The note's string and finger stay -1, and the next note keeps its string 5.
    for (const Case& c : cases) {
        const Imported r = ImportText(OnePartScore(
            MeasureXml(NoteXml("E", 2, 1, Technical(c.marks)) + NoteXml("A", 2, 3, Technical("<string>5</string>")),
                       kGuitarAttributes)));
        ASSERT_TRUE(r.ok) << c.marks << ": " << r.error;
        const auto n = r.Notes();
        ASSERT_EQ(n.size(), 2u) << c.marks;
        EXPECT_EQ(std::tie(n[0]->nUserString, n[0]->nUserFinger), std::make_tuple(-1, -1)) << c.marks;
        EXPECT_EQ(n[1]->nUserString, 5) << c.marks << ": the other notes keep their marks";
        EXPECT_EQ(r.report.CountOf(ImportIssue::kMarkDropped), 1) << c.marks;
        EXPECT_NE(r.report.Text().find("1 小節目: "), std::string::npos) << r.report.Text();
        EXPECT_NE(r.report.Text().find(c.says), std::string::npos) << r.report.Text();
    }
}

TEST(MusicXmlImport, DivisionsChangingWithinAPart)
{
    // From this point a quarter is two divisions.
    const std::string halves = "<attributes><divisions>2</divisions></attributes>";
    // Two quarters at one division, then the unit halves in mid-measure and again at the bar line.
    const Imported r = ImportText(OnePartScore(
        MeasureXml(NoteXml("E", 3, 1) + NoteXml("F", 3, 1) + halves + NoteXml("G", 3, 1) + NoteXml("A", 3, 3),
                   kGuitarAttributes) +
        MeasureXml("<attributes><divisions>4</divisions></attributes>" + NoteXml("E", 3, 4) +
                   "<backup><duration>2</duration></backup>" + NoteXml("C", 3, 2, "<voice>2</voice>") +
                   NoteXml("B", 3, 12))));
    ASSERT_TRUE(r.ok) << r.error;
    // Measure 1: E and F take 72 ticks each. After the change, G's one division is 36 at 144 and
    // A's three are 108 at 180, filling 288. Measure 2 at four divisions: E is 72 from 0; the
    // backup of 2 returns to 36, where voice 2's C3 (48) lasts 36; B3 (59) follows at 72 for 12
    // divisions, 216 ticks.
    const std::vector<std::tuple<int, int, int>> expected = {
        {0, 72, 52}, {72, 72, 53}, {144, 36, 55}, {180, 108, 57}, {0, 72, 52}, {36, 36, 48}, {72, 216, 59}};
    EXPECT_EQ(StartsDurationsPitches(r), expected);
    // A divisions change inside a measure adds no measure.
    EXPECT_EQ(r.song->CountMeasures(), 2);
}

TEST(MusicXmlImport, TimewiseMeasuresAreAsLongAsTheirTimeSignature)
{
    const std::string attrs =
        "<attributes><divisions>2</divisions><time><beats>3</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
        "<line>2</line><clef-octave-change>-1</clef-octave-change></clef></attributes>";
    auto measure = [](int nNumber, const std::string& music) {
        return "<measure number=\"" + std::to_string(nNumber) + "\"><part id=\"P1\">" + music + "</part></measure>";
    };
    // Each measure ends by going back for a second voice that has nothing more to say.
    const std::string twoVoices = NoteXml("E", 3, 6, "<voice>1</voice>") + "<backup><duration>6</duration></backup>" +
                                  NoteXml("E", 2, 2, "<voice>2</voice>") + "<forward><duration>4</duration></forward>" +
                                  "<backup><duration>6</duration></backup>";
    // Measure length comes from the 3/4, not from where the cursor stops. Each twoVoices measure
    // ends back at 0 after its last backup, and the third runs six divisions past the bar with its
    // forward, yet all three stay 3/4 and none is reported as fitted.
    const std::string score = "<score-timewise><part-list><score-part id=\"P1\"><part-name>Guitar</part-name></score-part>"
                              "</part-list>" + measure(1, attrs + twoVoices) + measure(2, twoVoices) +
                              measure(3, NoteXml("G", 3, 6) + "<forward><duration>6</duration></forward>") +
                              "</score-timewise>";
    const Imported r = ImportText(score);
    ASSERT_TRUE(r.ok) << r.error;
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(std::make_tuple(r.MeasureAt(m)->nBeats, r.MeasureAt(m)->nBeatUnit), std::make_tuple(3, 4)) << m;
    // In each measure, voice 2's E2 of 72 comes before voice 1's E3 of 216.
    const std::vector<std::tuple<int, int, int>> expected = {{0, 72, 40}, {0, 216, 52}, {0, 72, 40}, {0, 216, 52}, {0, 216, 55}};
    EXPECT_EQ(StartsDurationsPitches(r), expected);
    EXPECT_EQ(r.report.CountOf(ImportIssue::kTimeFitted), 0);
}

TEST(MusicXmlImport, ScordaturaRetunesAStringWhicheverOctaveItIsWritten)
{
    auto accord = [](int nOctave) {
        return "<direction><direction-type><scordatura><accord string=\"6\"><tuning-step>D</tuning-step><tuning-octave>" +
               std::to_string(nOctave) + "</tuning-octave></accord></scordatura></direction-type></direction>";
    };
    // The accord's written octave does not matter: D2 and D3 both set string 6 to 38, the
    // open-string mark agrees, and no octave correction is made.
    for (int nOctave : {2, 3}) {
        const Imported r = ImportText(OnePartScore(MeasureXml(accord(nOctave) + NoteXml("D", 2, 4, Technical("<string>6</string><fret>0</fret>")),
                                                              kGuitarAttributes)));
        ASSERT_TRUE(r.ok) << r.error;
        const int kDropD[6] = {64, 59, 55, 50, 45, 38};
        EXPECT_TRUE(std::equal(kDropD, kDropD + 6, r.song->m_nTuning)) << "D" << nOctave << ": " << r.song->m_nTuning[5];
        EXPECT_EQ(r.Notes()[0]->nPitch, 38);
        EXPECT_EQ(r.Notes()[0]->nUserString, 6) << "the open retuned string";
        EXPECT_EQ(r.report.nOctaveCorrection, 0);
    }
}

TEST(MusicXmlImport, TwoVoicesDoublingOnePitchAreOneNote)
{
    const Imported r = ImportText(OnePartScore(MeasureXml(
        NoteXml("E", 3, 2, "<voice>1</voice>" + Technical("<fingering>2</fingering>")) + NoteXml("G", 3, 2, "<voice>1</voice>") +
            "<backup><duration>4</duration></backup>" +
            NoteXml("E", 3, 4, "<voice>2</voice>" + Technical("<string>4</string><fingering>1</fingering>")),
        kGuitarAttributes)));
    ASSERT_TRUE(r.ok) << r.error;
    const auto n = r.Notes();
    ASSERT_EQ(n.size(), 2u);
    // The half and the whole note on E3 merge into the longer one. String 4 comes from voice 2,
    // since voice 1 gave none; finger 2 comes from voice 1 over voice 2's 1. The merge counts once
    // as doubled, and nNotes counts after merging.
    EXPECT_EQ(std::make_tuple(n[0]->nStart, n[0]->nDuration, n[0]->nPitch), std::make_tuple(0, 288, 52)) << "the longer kept";
    EXPECT_EQ(std::tie(n[0]->nUserString, n[0]->nUserFinger), std::make_tuple(4, 2)) << "the first voice's finger wins";
    EXPECT_EQ(r.report.CountOf(ImportIssue::kDoubled), 1);
    EXPECT_EQ(r.report.nNotes, 2);
}

TEST(MusicXmlImport, AGuitarPartPlaysWithAGuitarProgram)
{
    // midi-program counts from 1 in MusicXML, while the song's program counts from 0.
    auto score = [](const std::string& name, const std::string& attrs, int nProgram) {
        return "<score-partwise><part-list><score-part id=\"P1\"><part-name>" + name +
               "</part-name><midi-instrument id=\"I1\"><midi-program>" + std::to_string(nProgram) +
               "</midi-program></midi-instrument></score-part></part-list><part id=\"P1\">" +
               MeasureXml(NoteXml("E", 3, 4, Technical("<string>4</string><fret>2</fret>")), attrs) + "</part></score-partwise>";
    };
    const std::string kTab = "<attributes><divisions>1</divisions><clef><sign>TAB</sign><line>5</line></clef></attributes>";
    struct Case {
        const char* why;
        std::string score;
        int nProgram;  // 0-based
    } cases[] = {
        {"a TAB part marked piano", score("Staff", kTab, 1), 24},
        {"a guitar by name marked organ", score("Guitar", kGuitarAttributes, 20), 24},
        {"six tuned lines", score("Part 1", "<attributes><divisions>1</divisions>" + kSixLines + "</attributes>", 1), 24},
        {"a steel-string guitar stays one", score("Guitar", kGuitarAttributes, 26), 25},
        {"a flute keeps its program", score("Flute", kPlainTreble, 74), 73},
    };
    // Parts taken as guitar by TAB clef, name or six tuned lines play on program 24 unless they
    // ask for another guitar: 26, counted from 1, stays at 25. The flute's 74 becomes 73.
    for (const Case& c : cases) {
        const Imported r = ImportText(c.score);
        ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
        EXPECT_EQ(r.song->m_nProgram, c.nProgram) << c.why;
    }
}

}  // namespace
