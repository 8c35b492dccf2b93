// Slur and slide groups from links between notes: a group keeps to its measure and the next, and
// a measure names at most 127 groups.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/NoteLinks.h"
#include "song/SongText.h"

namespace {

long long SongStart(const Note* n)
{
    long long nAt = n->nStart;
    for (const Measure* m = n->pMeasure->pPrev; m; m = m->pPrev) nAt += MeasureLength(m);
    return nAt;
}

void Load(CSong& song, const std::string& text)
{
    std::istringstream in(text);
    int nTempo = 0;
    std::string error;
    ASSERT_TRUE(ParseSongText(in, song, nTempo, &error)) << error;
}

std::vector<Note*> NotesOf(const CSong& song)
{
    std::vector<Note*> notes;
    for (Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) notes.push_back(n);
    return notes;
}

}  // namespace

TEST(GroupLinker, AChainIntoAThirdMeasureStartsAGroupThere)
{
    CSong song;
    Load(song, "measure 4/4\nnote 60 start=216 dur=72\nmeasure 4/4\nnote 62 start=0 dur=72\nnote 64 start=72 dur=72\n"
               "note 65 start=144 dur=144\nmeasure 4/4\nnote 67 start=0 dur=72\nnote 69 start=72 dur=72\n");
    const std::vector<Note*> n = NotesOf(song);
    GroupLinker slurs(&Note::chSlurGroup, SongStart);
    for (std::size_t i = 0; i + 1 < n.size(); ++i) slurs.Link(n[i], n[i + 1]);
    EXPECT_EQ(slurs.Assign(), 1);
    std::vector<int> values;
    for (const Note* p : n) values.push_back(p->chSlurGroup);
    // Measure 3's notes cannot continue measure 1's group: they form group 1 of their own measure.
    EXPECT_EQ(values, (std::vector<int>{1, -1, -1, -1, 1, 1}));
}

TEST(GroupLinker, AMeasureNamesAtMost127Groups)
{
    std::string text = "measure 4/4\n";
    for (int i = 0; i < 256; ++i) text += "note 60 start=" + std::to_string(i) + " dur=1\n";
    CSong song;
    Load(song, text);
    const std::vector<Note*> n = NotesOf(song);
    GroupLinker slides(&Note::chSlideGroup, SongStart);
    for (std::size_t i = 0; i < n.size(); i += 2) slides.Link(n[i], n[i + 1]);
    EXPECT_EQ(slides.Assign(), 2);  // both notes of the 128th pair
    std::map<int, int> count;  // notes by value
    for (const Note* p : n) ++count[p->chSlideGroup];
    EXPECT_EQ(count.size(), 128u);
    EXPECT_EQ(count[0], 2);
    for (int v = 1; v <= 127; ++v) EXPECT_EQ(count[v], 2) << v;
}
