// The song's own rules: where a new note may go.
#include <gtest/gtest.h>

#include <sstream>

#include "song/Placement.h"
#include "song/Song.h"
#include "song/SongText.h"

TEST(Placement, ANewNoteMayNotMeetAnotherOnItsRow)
{
    // Measure 1 (4/4) ends with a note carried 36 ticks into measure 2, which holds one at 72..144.
    CSong song;
    int nTempo = 0;
    std::istringstream in("measure 4/4\nnote 60 start=252 dur=72 y=100\nmeasure 4/4\nnote 60 start=72 dur=72 y=100\n");
    ASSERT_TRUE(ParseSongText(in, song, nTempo));
    const Measure* m = song.FindMeasure(2);
    const struct {
        const char* why;
        int start, row, duration;
        bool collides;
    } cases[] = {
        {"on the note's start", 72, 100, 9, true},
        {"inside the note", 108, 100, 9, true},
        {"running into the note", 36, 100, 45, true},
        {"ending where the note starts", 36, 100, 36, false},
        {"starting where the note ends", 144, 100, 72, false},
        {"another row", 72, 110, 72, false},
        {"on the downbeat under the carried note", 0, 100, 9, true},
        {"under the carried note", 27, 100, 9, true},
        {"where the carried note ends", 36, 100, 9, false},
        {"the carried note's row elsewhere", 0, 90, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlacementCollides(m, c.start, c.row, c.duration), c.collides) << c.why;
    // The first measure has no measure before it to carry a note in.
    EXPECT_FALSE(PlacementCollides(song.FindMeasure(1), 0, 100, 9));
}
