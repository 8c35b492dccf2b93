// The expected notes: pitches as they sound (capo, octave shift) and onsets as the player times
// them (tempo, half-speed passages, the range played).
#include <gtest/gtest.h>

#include <sstream>

#include "document/MirvantaDoc.h"
#include "listening/ExpectedNotes.h"

namespace {

constexpr char kSong[] = R"(tempo 120
capo 2
octave 1
measure 4/4
note 40 start=0 dur=72
note 52 start=0 dur=72
note 47 start=72 dur=144 half=1
note 45 start=216 dur=72
measure 4/4
note 50 start=0 dur=72
)";

struct Row {
    int nMeasure, nPitch;
    double dOnsetMs, dDurationMs;
};

std::vector<Row> Expect(const ExpectedRange& range)
{
    CMirvantaDoc doc;
    std::istringstream in(kSong);
    std::string error;
    EXPECT_TRUE(LoadSongText(in, doc, &error)) << error;
    doc.CompileSong();
    std::vector<Row> rows;
    for (const ExpectedNote& n : ExpectedNotes(doc, range)) rows.push_back({n.nMeasure, n.nPitch, n.dOnsetMs, n.dDurationMs});
    return rows;
}

TEST(ExpectedNotes, SoundAndTimeAsThePlayerPlaysThem)
{
    struct Case {
        const char* why;
        ExpectedRange range;
        std::vector<Row> rows;
    };
    // Two semitones of capo and an octave up; a quarter is 500 ms at 120 and twice that at half speed.
    const Case cases[] = {
        {"the whole song at its tempo", {120, 1, 1, 0},
         {{1, 54, 0, 500}, {1, 66, 0, 500}, {1, 61, 500, 2000}, {1, 59, 2500, 500}, {2, 64, 3000, 500}}},
        {"at half the tempo", {60, 1, 1, 0},
         {{1, 54, 0, 1000}, {1, 66, 0, 1000}, {1, 61, 1000, 4000}, {1, 59, 5000, 1000}, {2, 64, 6000, 1000}}},
        {"without the octave shift", {120, 0, 2, 2}, {{2, 52, 0, 500}}},
        {"the first measure alone", {120, 1, 1, 1},
         {{1, 54, 0, 500}, {1, 66, 0, 500}, {1, 61, 500, 2000}, {1, 59, 2500, 500}}},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = Expect(c.range);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.why;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].nMeasure, c.rows[i].nMeasure) << c.why << " #" << i;
            EXPECT_EQ(rows[i].nPitch, c.rows[i].nPitch) << c.why << " #" << i;
            EXPECT_NEAR(rows[i].dOnsetMs, c.rows[i].dOnsetMs, 1) << c.why << " #" << i;
            EXPECT_NEAR(rows[i].dDurationMs, c.rows[i].dDurationMs, 1) << c.why << " #" << i;
        }
    }
}

}  // namespace
