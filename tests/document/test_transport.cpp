// The document's transport on a silent output and the virtual clock: measures without notes have
// no marker of their own, yet seeking, ranges and the range's bound count measures by number.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "document/MirvantaDoc.h"
#include "platform/core/MessageQueueWnd.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"

namespace {

const char* kQuarters = "note 64 start=0 dur=72 y=110\nnote 59 start=72 dur=72 y=140\nnote 55 start=144 dur=72 y=160\n";

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mm::SetOutputSpec("null");
        mm::UseVirtualClock(true);
        ASSERT_EQ(transport.OpenOutput(&window), 0);
    }
    void TearDown() override
    {
        transport.Detach(&window);
        mm::UseVirtualClock(false);
    }
    // Measures in 3/4: true has three quarters, false none.
    void Load(std::initializer_list<bool> measures)
    {
        std::string text;
        for (bool bNotes : measures) text += std::string("measure 3/4\n") + (bNotes ? kQuarters : "");
        std::istringstream in(text);
        ASSERT_TRUE(LoadSongText(in, doc));
        doc.CompileSong();
    }
    // The measures the player announces over nMs, each shown as the view does.
    std::vector<int> Run(int nMs)
    {
        std::vector<int> reached;
        for (int ms = 0; ms < nMs; ++ms) {
            mm::AdvanceVirtualClock(1);
            for (const QueuedMessage& m : window.TakeAll())
                if (m.message == WM_PLAY_MEASURE) {
                    reached.push_back(static_cast<int>(m.wParam));
                    transport.MeasureReached(static_cast<int>(m.wParam));
                }
        }
        return reached;
    }

    CMirvantaDoc doc;
    CTransport& transport = doc.Transport();
    CMessageQueueWnd window;
};

}  // namespace

TEST_F(TransportTest, PlayAfterStopStartsAtTheMeasureShownPastEmptyMeasures)
{
    Load({false, false, true, true});
    ASSERT_EQ(transport.Play(), 0);
    const std::vector<int> first = Run(5000);  // 1.5 s a measure at 120
    ASSERT_EQ(first.back(), 4);
    transport.Stop();
    doc.SetCurrentMeasure(doc.FindMeasure(3));
    ASSERT_EQ(transport.Play(), 0);
    const std::vector<int> again = Run(3500);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), 3);
}

TEST_F(TransportTest, RangesAndTheirBoundCountMeasuresByNumber)
{
    const struct {
        std::initializer_list<bool> song;
        int nFrom, nTo;
        int nResult;
        std::vector<int> reached;  // in 2 s
    } cases[] = {
        {{false, false, true, true}, 2, 3, 0, {3, 3}},
        {{false, true, false, true}, 2, 3, 0, {2}},  // the empty measure 3 plays as silence
        {{true, true, false}, 2, 3, 0, {2, 2}},      // the last measure, empty, can be chosen
        {{true, true, false}, 3, 3, 2, {}},          // a range without notes plays nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrom << ".." << c.nTo << " of " << c.song.size());
        transport.Stop();
        Load(c.song);
        EXPECT_EQ(transport.HighestMeasure(), static_cast<int>(c.song.size()));
        EXPECT_EQ(transport.CheckRange(c.nFrom, c.nTo), kPlayRangeFits);
        EXPECT_EQ(transport.CheckRange(c.nFrom, static_cast<int>(c.song.size()) + 1), kPlayRangeToBeyond);
        ASSERT_EQ(transport.PlayRange(c.nFrom, c.nTo), c.nResult);
        EXPECT_EQ(Run(2000), c.reached);
        EXPECT_EQ(transport.IsPlaying(), c.nResult == 0);
    }
}

TEST_F(TransportTest, APlainPlayKeepsTheLastRangeForTheRangeDialog)
{
    Load({true, true, true});
    EXPECT_EQ(std::vector<int>({transport.RangeFrom(), transport.RangeTo()}), std::vector<int>({1, 1}));
    ASSERT_EQ(transport.PlayRange(2, 3), 0);
    transport.Stop();
    ASSERT_EQ(transport.Play(), 0);
    EXPECT_FALSE(transport.Player().IsRangeMode());
    transport.Stop();
    EXPECT_EQ(std::vector<int>({transport.RangeFrom(), transport.RangeTo()}), std::vector<int>({2, 3}));
}
