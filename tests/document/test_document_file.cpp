/*
 * Tests CMirvantaDoc's song file format end to end, through real files in a scratch folder. It
 * covers the exact bytes of a new song, byte-identical save-load-save round trips and field
 * widths. It also covers how opening and saving react to unreadable, cut, oversized, random or
 * unwritable input. The fixture installs a message box handler that captures every request, so
 * each failure can be checked for exactly one message naming the file while the document stays a
 * whole song. A fake frame and view record posted commands and change hints, showing that a failed
 * open tells them nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/MirvantaDoc.h"
#include "song/SongText.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/WndBase.h"
#include "playback/SongPlayer.h"
#include "res/Resources.h"
#include "tests/document/SongBytes.h"

namespace {

// A scratch folder per test, removed afterwards.
class SongFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so afterwards tmpl holds the created folder's
        // unique name.
        char tmpl[] = "/tmp/mirvanta-songfile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // Every message box request is recorded and answered with its default, so no test waits on
        // a dialog; the previous handler is kept for TearDown.
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            m_boxes.push_back(r);
            return DefaultMessageBoxAnswer(r.nType);
        });
    }
    void TearDown() override
    {
        // The handler is restored before the folder is removed, and the global octave shift is
        // reset because loading song_marks.txt sets it to -1.
        SetMessageBoxHandler(m_previous);
        std::system(("rm -rf " + m_dir).c_str());
        g_nOctaveShift = 0;
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    // Writes the bytes as a binary file in the scratch folder and returns its full path, ready for
    // OnOpenDocument.
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    static Bytes Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep the first argument from being parsed as a function
        // declaration.
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string m_dir;
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxHandler m_previous;
};

// The song must be whole: at least one measure, consistent links, current measure inside.
void ExpectUsable(const CMirvantaDoc& doc)
{
    // A failed ASSERT ends only this helper, so one broken link stops the walk before it follows
    // bad pointers any further.
    ASSERT_NE(doc.m_pFirstMeasure, nullptr);
    bool curInSong = false;
    const Measure* prev = nullptr;
    for (const Measure* m = doc.m_pFirstMeasure; m; prev = m, m = m->pNext) {
        ASSERT_EQ(m->pPrev, prev);
        curInSong |= m == doc.CurrentMeasure();
        const Note* last = nullptr;
        for (const Note* n = m->pFirstNote; n; last = n, n = n->pNext) {
            ASSERT_EQ(n->pMeasure, m);
            ASSERT_EQ(n->pPrev, last);
        }
        ASSERT_EQ(m->pLastNote, last);
    }
    EXPECT_TRUE(curInSong);
}

// A frame recording the commands the document posts to it.
struct FakeFrame : CWndBase {
    // Records the message and wParam only; returning TRUE reports the post as accepted.
    BOOL PostMessage(UINT m, WPARAM w, LPARAM) override { posted.emplace_back(m, w); return TRUE; }
    LRESULT SendMessage(UINT, WPARAM, LPARAM) override { return 0; }
    std::vector<std::pair<UINT, WPARAM>> posted;
};
// A view recording what the document tells it.
struct FakeView : CDocViewLink {
    explicit FakeView(CWndBase* f) : frame(f) {}
    CWndBase* GetParentFrameWnd() const override { return frame; }
    void OnDocumentChanged(LPARAM lHint) override { hints.push_back(lHint); }
    CWndBase* frame;
    std::vector<LPARAM> hints;
};

}  // namespace

TEST_F(SongFile, ANewSongIsEightyTwoBytes)
{
    CMirvantaDoc doc;
    const Bytes bytes = Store(doc);
    // The first byte, 25, is the length of the magic string that follows.
    Bytes expected = {25};
    for (char c : std::string("MVNT-SoundFileVersion1.00")) expected.push_back(static_cast<BYTE>(c));
    // Eleven little-endian 32-bit values bring the header to 1 + 25 + 44 = 70 bytes: the default
    // tuning, tempo 120, program 24, two zeros, and the measure count 1 at offset 66.
    for (int v : {64, 59, 55, 50, 45, 40, 120, 24, 0, 0, 1})
        for (int i = 0; i < 4; ++i) expected.push_back(static_cast<BYTE>(v >> (8 * i)));
    // One 12-byte measure record follows: number 1 in four bytes, the 4/4 signature in two, two
    // zero bytes, then a four-byte note count of 0, giving 70 + 12 = 82.
    for (int v : {1, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0}) expected.push_back(static_cast<BYTE>(v));
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(bytes.size(), 82u);

    CMirvantaDoc back;
    // Reopening the file and storing again must reproduce the same 82 bytes.
    ASSERT_TRUE(back.OnOpenDocument(Write("new.mvn", bytes).c_str()));
    EXPECT_EQ(back.CountMeasures(), 1);
    EXPECT_EQ(Store(back), bytes);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SongFile, SaveLoadSaveIsByteIdentical)
{
    // The built-in sample and a text fixture that sets many stored fields; "--sample" only selects
    // the first branch.
    const std::vector<std::string> fixtures = {"--sample", std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt"};
    for (const std::string& f : fixtures) {
        CMirvantaDoc doc;
        if (f == "--sample") {
            const Bytes sample = SampleBytes();
            ASSERT_TRUE(doc.LoadSongBytes(sample.data(), sample.size()));
            // Loading the sample and storing it back must reproduce its bytes even before the file
            // round trip.
            EXPECT_EQ(Store(doc), sample);
        } else {
            std::string error;
            ASSERT_TRUE(LoadSongTextFile(f, doc, &error)) << error;
        }
        const Bytes first = Store(doc);
        const std::string path = Write("round.mvn", first);
        CMirvantaDoc again;
        ASSERT_TRUE(again.OnOpenDocument(path.c_str())) << f;
        EXPECT_EQ(Store(again), first) << f;
        ASSERT_TRUE(again.OnSaveDocument(Path("resaved.mvn").c_str()));
        EXPECT_EQ(Read(Path("resaved.mvn")), first) << f;
        // Sizes follow the layout: a 70-byte header, 12 bytes per measure and 26 per note. Two
        // measures with three notes would give 70 + 24 + 78 = 172 bytes.
        EXPECT_EQ(first.size(), 70u + 12u * again.CountMeasures() + 26u * again.CountAllNotes());
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SongFile, StoredFieldsComeBackAtTheirWidths)
{
    CMirvantaDoc doc;
    ASSERT_TRUE(LoadSongTextFile(std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt", doc));
    ASSERT_TRUE(doc.OnSaveDocument(Path("marks.mvn").c_str()));
    CMirvantaDoc back;
    ASSERT_TRUE(back.OnOpenDocument(Path("marks.mvn").c_str()));
    // Each value comes back as the fixture stores it, at the width that field has in the file.
    EXPECT_EQ(back.m_nTuning[5], 38);
    EXPECT_EQ(back.Transport().Player().Tempo(), 72);
    EXPECT_EQ(g_nOctaveShift, -1);
    EXPECT_EQ(back.m_nCapo, 3);
    const Measure* m1 = back.m_pFirstMeasure;
    EXPECT_EQ(m1->nKeyType, -1);
    EXPECT_EQ(m1->nKeyCount, 3);
    const Note* n = m1->pFirstNote;
    EXPECT_EQ(n->nReserved, -12851);
    EXPECT_EQ(n->nHalfSpeed, 1);
    EXPECT_EQ(n->pNext->chStaccato, 1);
    EXPECT_EQ(n->pNext->pNext->nHarmonic, 212);
    const Measure* m2 = m1->pNext;
    EXPECT_EQ(m2->nNumber, 9);  // stored numbers are taken as they are
    // 32767 is the largest 16-bit signed value, so duration and start survive at their full stored
    // width.
    EXPECT_EQ(m2->pFirstNote->nDuration, 32767);
    EXPECT_EQ(m2->pFirstNote->chSlideGroup, -1);
    EXPECT_EQ(m2->pLastNote->nPitch, 200 - 256);  // the low byte, read back negative
    EXPECT_EQ(m2->pLastNote->nStart, 32767);
    // Computed fields are never read from a file.
    EXPECT_EQ(n->nFret, -1);
    EXPECT_EQ(n->nString, -1);
    EXPECT_EQ(n->nSlurKey, -1);
}

TEST_F(SongFile, SavingClearsTheComputedFingeringInMemory)
{
    CMirvantaDoc doc;
    ASSERT_TRUE(LoadSongTextFile(std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt", doc));
    // Every fret is filled in and the fingering marked fresh, so the checks below show that the
    // save itself cleared them.
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) n->nFret = 5;
    doc.Transport().SetFingeringStale(false);
    ASSERT_TRUE(doc.OnSaveDocument(Path("clear.mvn").c_str()));
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) EXPECT_EQ(n->nFret, -1);
    EXPECT_EQ(doc.Transport().IsFingeringStale(), 1);
    // A successful save also clears the modified flag.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SongFile, TheSampleSongIsThirtyTwoMeasuresInThreeFourWithOneSharp)
{
    const Bytes sample = SampleBytes();
    CMirvantaDoc doc;
    ASSERT_TRUE(doc.LoadSongBytes(sample.data(), sample.size()));
    // The 70-byte header, then 32 measures of 12 bytes, then 26 bytes per note.
    EXPECT_EQ(sample.size(), 70u + 12u * 32u + 26u * doc.CountAllNotes());
    ASSERT_EQ(doc.CountMeasures(), 32);
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        // 3/4 is 216 ticks, and no note may end beyond that.
        EXPECT_EQ(doc.MeasureLength(m), 216);
        EXPECT_EQ(m->nKeyType, 1);
        EXPECT_EQ(m->nKeyCount, 1);
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            EXPECT_LE(n->nStart + n->nDuration, 216) << "measure " << m->nNumber;
            EXPECT_GE(n->nPitch, 40);
            EXPECT_LE(n->nPitch, 88);
        }
    }
    const Note* first = doc.m_pFirstMeasure->pFirstNote;
    EXPECT_EQ(first->nPitch, 40);
    EXPECT_EQ(first->nDuration, 216);
    EXPECT_EQ(first->nStaffY, 250);
    EXPECT_EQ(doc.CurrentMeasure(), doc.m_pFirstMeasure);
}

TEST_F(SongFile, AFileThatCannotBeReadIsReportedInJapaneseAndTheSongStays)
{
    CMirvantaDoc doc;
    FakeFrame frame;
    FakeView view(&frame);
    doc.AddView(&view);
    ASSERT_TRUE(LoadSongTextFile(std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt", doc));
    // The capo change makes the document modified and undoable, and every failed open below must
    // leave it that way.
    doc.SetCapo(2);  // changed, and not saved
    const Bytes song = Store(doc);
    Bytes foreign = song;
    // Byte 1 is the first letter of the magic, right after its length byte.
    foreign[1] = 'm';  // one letter changed in case
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"foreign magic", Write("foreign.mvn", foreign)},
        {"text renamed", Write("text.mvn", Bytes{'m', 'e', 'a', 's', 'u', 'r', 'e', ' ', '4', '/', '4', '\n'})},
        {"cut off", Write("cut.mvn", Bytes(song.begin(), song.begin() + 120))},
        {"empty", Write("empty.mvn", Bytes{})},
        {"missing", Path("absent.mvn")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        view.hints.clear();
        EXPECT_FALSE(doc.OnOpenDocument(c.path.c_str()));
        // Exactly one message, and it carries an icon.
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].nType & MB_ICONMASK, 0u);
        CString text = m_boxes[0].strText;
        const int at = text.Find(c.path.c_str());
        ASSERT_NE(at, -1);
        // Wholly Japanese: no English but the path and the program's name.
        std::string rest = std::string(text.Left(at).c_str()) + text.Mid(at + static_cast<int>(c.path.size())).c_str();
        // Every occurrence of the program's name is cut out, and what remains may contain no
        // letter. In the default C locale, isalpha is true only for ASCII letters, and the
        // unsigned char cast keeps it from receiving negative values.
        for (std::size_t name; (name = rest.find("Mirvanta")) != std::string::npos;) rest.erase(name, 8);
        EXPECT_EQ(std::count_if(rest.begin(), rest.end(), [](unsigned char ch) { return std::isalpha(ch) != 0; }), 0) << rest;
        // A failed open posts no command to the frame and sends no hint to the view.
        EXPECT_TRUE(frame.posted.empty());
        EXPECT_TRUE(view.hints.empty());
        // The stored bytes equal those taken before the loop, so nothing from the failed file was
        // kept.
        EXPECT_EQ(Store(doc), song);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(doc.CanUndo());
        ExpectUsable(doc);
    }
    // The view lives on the stack beside the document and is removed before either goes out of
    // scope.
    doc.RemoveView(&view);
}

TEST_F(SongFile, LoadingTellsTheViewsOfANewSongAtItsFirstMeasure)
{
    const Bytes sample = SampleBytes();
    CMirvantaDoc doc;
    FakeFrame frame;
    FakeView view(&frame);
    doc.AddView(&view);
    ASSERT_TRUE(doc.OnOpenDocument(Write("sample.mvn", sample).c_str()));
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{kHintSong, kHintSong}));  // the fresh song, then the loaded one
    EXPECT_EQ(doc.CountMeasures(), 32);
    EXPECT_EQ(doc.CurrentMeasure(), doc.m_pFirstMeasure);
    // Loading posts nothing to the frame.
    EXPECT_TRUE(frame.posted.empty());
    doc.RemoveView(&view);
}

TEST_F(SongFile, AZeroMeasureCountKeepsTheDefaultMeasure)
{
    CMirvantaDoc doc;
    Bytes bytes = Store(doc);
    // The file is cut to its header and the measure count at offset 66 set to 0; the count was 1,
    // so bytes 67 to 69 are already 0.
    bytes.resize(70);
    bytes[66] = 0;
    CMirvantaDoc back;
    // A file claiming no measures still opens and keeps the one default 4/4 measure.
    ASSERT_TRUE(back.OnOpenDocument(Write("empty.mvn", bytes).c_str()));
    EXPECT_EQ(back.CountMeasures(), 1);
    EXPECT_EQ(back.m_pFirstMeasure->nBeats, 4);
    ExpectUsable(back);
}

TEST_F(SongFile, AFileCutAtAnyByteEndsInAMessageAndAUsableSong)
{
    CMirvantaDoc source;
    ASSERT_TRUE(LoadSongTextFile(std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt", source));
    const Bytes whole = Store(source);
    // Every prefix shorter than the whole file is tried, down to an empty one.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        m_boxes.clear();
        CMirvantaDoc doc;
        const std::string path = Write("cut.mvn", Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str())) << cut;
        ASSERT_EQ(m_boxes.size(), 1u) << cut;
        EXPECT_NE(m_boxes[0].strText.Find("cut.mvn"), -1) << cut;
        // The failed open leaves the default one-measure song, unmodified.
        EXPECT_EQ(doc.CountMeasures(), 1) << cut;
        EXPECT_FALSE(doc.IsModified());
        ExpectUsable(doc);
    }
}

TEST_F(SongFile, CountsClaimingMillionsFailWithoutAllocatingThem)
{
    CMirvantaDoc doc;
    Bytes header = Store(doc);
    header.resize(70);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes manyMeasures = header;
    // Read little-endian, bytes 66 to 68 give 0x989680, which is 10,000,000.
    manyMeasures[66] = 0x80, manyMeasures[67] = 0x96, manyMeasures[68] = 0x98;  // 10 million
    Bytes manyNotes = header;
    manyNotes[66] = 1;
    // One measure record whose last four bytes claim 0x7FFFFFFF notes.
    for (int v : {1, 0, 0, 0, 4, 4, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}) manyNotes.push_back(static_cast<BYTE>(v));
    // With the count 1 already in byte 66, setting the top byte gives 0x80000001, a negative
    // 32-bit count.
    Bytes negative = header;
    negative[69] = 0x80;  // a negative count reads as no measures
    for (const Case& c : {Case{"measures", manyMeasures}, Case{"notes", manyNotes}}) {
        m_boxes.clear();
        CMirvantaDoc back;
        EXPECT_FALSE(back.OnOpenDocument(Write("huge.mvn", c.bytes).c_str())) << c.name;
        // Each oversized claim fails the open with one message, and the song stays usable.
        EXPECT_EQ(m_boxes.size(), 1u) << c.name;
        ExpectUsable(back);
    }
    CMirvantaDoc back;
    // The negative count opens successfully, like a zero count, and leaves one measure.
    EXPECT_TRUE(back.OnOpenDocument(Write("negative.mvn", negative).c_str()));
    EXPECT_EQ(back.CountMeasures(), 1);
}

TEST_F(SongFile, RandomBytesNeverBreakTheDocument)
{
    // A fixed seed makes the 300 inputs the same on every run.
    std::mt19937 rng(1234);
    const Bytes sample = SampleBytes();
    for (int i = 0; i < 300; ++i) {
        Bytes bytes;
        if (i % 2) {
            // The real magic and header, then noise: reaches the measure and note readers.
            bytes.assign(sample.begin(), sample.begin() + 70 + static_cast<long>(rng() % 200));
            // Bytes before offset 66 are kept, so the magic and most of the header stay valid,
            // while about one byte in four from the measure count on is replaced.
            for (size_t k = 66; k < bytes.size(); ++k)
                if (rng() % 4 == 0) bytes[k] = static_cast<BYTE>(rng());
        } else {
            // Otherwise the input is 0 to 399 wholly random bytes, which reach only the magic
            // check in most cases.
            bytes.resize(rng() % 400);
            for (BYTE& b : bytes) b = static_cast<BYTE>(rng());
        }
        CMirvantaDoc doc;
        // Whether the open succeeds is not checked, only that the document stays whole.
        doc.OnOpenDocument(Write("noise.mvn", bytes).c_str());
        ExpectUsable(doc);
    }
}

TEST_F(SongFile, AFailedSaveLeavesTheOldFileAndNoLitter)
{
    CMirvantaDoc doc;
    const std::string target = Path("keep.mvn");
    ASSERT_TRUE(LoadSongTextFile(std::string(MIRVANTA_TEST_DATA_DIR) + "/song_marks.txt", doc));
    ASSERT_TRUE(doc.OnSaveDocument(target.c_str()));
    const Bytes before = Read(target);

    // The document refuses half-way through writing.
    struct FailingDoc : CMirvantaDoc {
        // Writes four bytes and then fails as a full disk would, so the save breaks partway
        // through.
        void Serialize(CArchive& ar) override
        {
            ar.WriteInt(1, 4);
            throw CFileException(CFileException::diskFull, "", 28);
        }
    } failing;
    // The document is marked modified so the test can see that a failed save leaves the flag set.
    failing.SetModifiedFlag();
    EXPECT_FALSE(failing.OnSaveDocument(target.c_str()));
    EXPECT_TRUE(failing.IsModified());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].strText.Find("keep.mvn"), -1);
    // The earlier file is unchanged byte for byte.
    EXPECT_EQ(Read(target), before);
    // ls -A counts hidden entries too, so a single entry means keep.mvn alone, with no leftover
    // partial file.
    EXPECT_EQ(std::system(("test $(ls -A " + m_dir + " | wc -l) -eq 1").c_str()), 0);

    // A folder that does not exist: nothing written, a message.
    EXPECT_FALSE(doc.OnSaveDocument(Path("missing/dir.mvn").c_str()));
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(SongFile, OpeningAMissingFileReportsIt)
{
    CMirvantaDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(Path("absent.mvn").c_str()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].strText.Find("absent.mvn"), -1);
    // The document stays whole after the failed open.
    ExpectUsable(doc);
}
