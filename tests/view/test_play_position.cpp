// What the view does with the player's messages: the hand on the guitar and the measure bar.
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "res/Texts.h"
#include "platform/ui/DC.h"
#include "ViewFixture.h"
#include "view/PlayPosition.h"
#include "view/ViewLayout.h"
#include "platform/mm/Clock.h"
#include "playback/SongPlayer.h"

namespace {

struct FingerSpec {
    int fret, slot;
    std::vector<int> strings, states;
};

// A 63-byte hand block as the compiler embeds it.
std::array<std::int8_t, 63> HandBlock(const std::array<FingerSpec, 4>& fingers, int mask = 0,
                                       std::array<int, 6> frets = {100, 100, 100, 100, 100, 100})
{
    std::array<std::int8_t, 63> d{};
    for (int k = 0; k < 4; ++k) {
        std::int8_t* f = d.data() + 14 * k;
        f[0] = static_cast<std::int8_t>(fingers[k].fret);
        f[1] = static_cast<std::int8_t>(fingers[k].slot);
        for (int j = 0; j < 6; ++j) {
            const bool listed = j < static_cast<int>(fingers[k].strings.size());
            f[2 + j] = static_cast<std::int8_t>(listed ? fingers[k].strings[j] : 100);
            f[8 + j] = static_cast<std::int8_t>(listed ? fingers[k].states[j] : 0);
        }
    }
    d[56] = static_cast<std::int8_t>(mask);
    for (int i = 0; i < 6; ++i) d[57 + i] = static_cast<std::int8_t>(frets[i]);
    return d;
}

const std::array<FingerSpec, 4> kEmptyHand = {{{100, 0, {}, {}}, {100, 0, {}, {}}, {100, 0, {}, {}}, {100, 0, {}, {}}}};

int CountColour(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

// Strings redrawn from the nut put their round ends on its right edge, x = 184; the rest of the
// picture must be exactly as before.
bool SameButTheNutEdge(QImage a, QImage b)
{
    for (int y = 0; y < a.height(); ++y) a.setPixel(184, y, b.pixel(184, y));
    return a == b;
}

}  // namespace

class PlayPositionTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ResetShownHand();
        doc.Transport().SetPlaying(true);
        CreateView(1120, 400);
        Grab();  // the guitar is on screen before the first block
    }
    // Plays a track holding just this hand picture, as the compiler writes it, and lets the view
    // draw what the player posted.
    QImage Send(const std::array<std::int8_t, 63>& block)
    {
        PlayOnly(block.data(), block.size());
        DeliverPosted();
        return Grab();
    }
    // Plays a track whose one system-exclusive event holds a hand picture of n bytes; what the
    // player posts stays queued.
    void PlayOnly(const std::int8_t* pBlock, std::size_t n)
    {
        std::vector<BYTE> track = {0x00, 0xF0, static_cast<BYTE>(n + 1), 0xFE};
        track.insert(track.end(), pBlock, pBlock + n);
        for (int b : {0x01, 0xFF, 0x2F, 0x00}) track.push_back(static_cast<BYTE>(b));
        doc.Transport().Player().LoadTrack(track);
        EXPECT_EQ(doc.Transport().Player().Start(), 0);
        while (doc.Transport().Player().IsRunning()) mm::AdvanceVirtualClock(1);
    }
};

TEST_F(PlayPositionTest, HandIsDrawnAndAnEmptyBlockPutsThePictureBackAsItWas)
{
    const struct {
        const char* where;
        std::array<FingerSpec, 4> hand;
        int mask;
        std::array<int, 6> frets;
    } cases[] = {
        {"low on the neck, a barre",
         {{{2, 0, {0, 1, 2, 3, 4, 5}, {0, 2, 2, 2, 2, 2}}, {3, 0, {2}, {0}}, {4, 0, {4}, {1}}, {5, 0, {}, {}}}},
         0b010101, {2, 100, 3, 100, 2, 100}},
        {"over the body",
         {{{14, 0, {1}, {0}}, {15, 1, {3}, {3}}, {15, 2, {2}, {0}}, {17, 0, {0}, {0}}}},
         0b000111, {14, 15, 15, 100, 100, 100}},
        {"open strings at the nut",
         {{{0, 0, {}, {}}, {1, 0, {5}, {0}}, {2, 0, {4}, {0}}, {3, 0, {}, {}}}},
         0b110000, {100, 100, 100, 100, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        view.Invalidate();
        const QImage before = Grab();
        const QImage withHand = Send(HandBlock(c.hand, c.mask, c.frets));
        EXPECT_GT(CountColour(withHand, Rgb(kHand)), 400);
        EXPECT_GT(CountColour(withHand, Rgb(kStringSounding)), 100);
        const QImage after = Send(HandBlock(kEmptyHand));
        EXPECT_EQ(CountColour(after, Rgb(kHand)), 0);
        EXPECT_EQ(CountColour(after, Rgb(kStringSounding)), 0);
        EXPECT_TRUE(SameButTheNutEdge(after, before));
        // Nothing is left to erase for the next block.
        EXPECT_EQ(g_chShownFret, 100);
    }
}

// Hand pictures that must not be drawn: one announced for tracks that a recompilation has freed
// since (paused with the message in flight, then edited and played again), and one cut short.
TEST_F(PlayPositionTest, StaleOrShortHandPicturesAreNotDrawn)
{
    const auto hand = HandBlock({{{5, 0, {1}, {0}}, {6, 0, {2}, {0}}, {7, 0, {3}, {0}}, {8, 0, {4}, {0}}}}, 0b11110);
    view.Invalidate();
    const QImage before = Grab();

    PlayOnly(hand.data(), hand.size());
    doc.Transport().Player().LoadTrack({0x00, 0xFF, 0x2F, 0x00});  // the recompilation frees the old bytes
    DeliverPosted();
    EXPECT_EQ(Grab(), before);

    PlayOnly(hand.data(), 40);
    DeliverPosted();
    EXPECT_EQ(Grab(), before);

    // The same picture whole and current is drawn.
    EXPECT_GT(CountColour(Send(hand), Rgb(kHand)), 400);
}

TEST_F(PlayPositionTest, FirstBlockOfTheRunErasesTheFretSpaceAboveTheCapo)
{
    for (int capo : {0, 2}) {
        SCOPED_TRACE(capo);
        ResetShownHand();
        doc.m_nCapo = capo;
        view.Invalidate();
        Grab();
        // Something left over the band of fret space capo + 1, which the first block erases.
        const int left = 185 + 39 * capo, y = g_nGuitarTop - 10;
        CDC* pDC = view.GetDC();
        pDC->FillSolidRect(left, y, 39, 4, kHand);
        view.ReleaseDC(pDC);
        const QImage g = Send(HandBlock({{{10, 0, {1}, {0}}, {11, 0, {2}, {0}}, {12, 0, {3}, {0}}, {13, 0, {4}, {0}}}}));
        EXPECT_EQ(g.pixel(left + 5, y + 1), qRgb(255, 255, 255));
        EXPECT_EQ(g.pixel(left + 33, y + 1), qRgb(255, 255, 255));
    }
}

TEST_F(PlayPositionTest, FingerDotsShowPressedAndBarreStringsOnly)
{
    const auto block = HandBlock({{{3, 0, {2, 6}, {0, 0}}, {5, 0, {0, 1, 3}, {2, 1, 3}}, {100, 0, {}, {}}, {100, 0, {}, {}}}});
    const QImage g = Send(block);
    // Read just below each string, inside where a dot would be.
    auto below = [&](int x, int s) { return g.pixel(x, g_nStringY[s] + 3); };
    const int x3 = g_nMarkX[3 + 1][0], x5 = g_nMarkX[5 + 1][0];
    EXPECT_EQ(below(x3, 2), qRgb(0, 0, 0));                  // pressed: a black dot
    EXPECT_EQ(below(x3, 3), Rgb(kFingerboard));              // the list ended at 6: no dot, no finger
    EXPECT_EQ(g.pixel(x3, g_nStringY[2] - 6), Rgb(kHand));   // the finger reaches its string
    EXPECT_EQ(below(x5, 0), qRgb(255, 255, 255));            // held by the barre: a white dot
    EXPECT_EQ(below(x5, 1), Rgb(kFingerboard));              // anticipated: no dot
    EXPECT_EQ(below(x5, 3), Rgb(kFingerboard));              // hovering: no dot
}

TEST_F(PlayPositionTest, HandReachingPastTheNineteenthFretIsIgnored)
{
    Send(HandBlock({{{5, 0, {1}, {0}}, {6, 0, {2}, {0}}, {7, 0, {3}, {0}}, {8, 0, {4}, {0}}}}, 0b11110));
    const QImage shown = Grab();
    for (int fourth : {20, 21, 99}) {
        SCOPED_TRACE(fourth);
        const QImage after =
            Send(HandBlock({{{18, 0, {1}, {0}}, {19, 0, {2}, {0}}, {19, 1, {3}, {0}}, {fourth, 0, {4}, {0}}}}, 0b1));
        EXPECT_TRUE(after == shown);
        EXPECT_EQ(g_chShownFret, 5);
        EXPECT_EQ(g_chShownSpan, 4);
    }
}

TEST_F(ViewTest, MeasureMessageMovesTheBarAndTheCurrentMeasureWhenItExists)
{
    LoadSong("measure 3/4\nnote 60 start=0 dur=72 y=130\nmeasure 3/4\nmeasure 3/4\n");
    MeasureBarFrame frame;
    CMirvantaView* pView = CreateFramedView(frame);
    ASSERT_TRUE(pView);
    // One that arrives after Stop changes nothing: the score is back and being edited.
    pView->SendMessage(WM_PLAY_MEASURE, 2, 0);
    EXPECT_EQ(frame.scroll.pos, 0);
    EXPECT_EQ(doc.CurrentMeasure()->nNumber, 1);
    doc.Transport().SetPlaying(true);
    const struct {
        int number, current;
    } cases[] = {{2, 2}, {7, 2}, {3, 3}, {0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        pView->SendMessage(WM_PLAY_MEASURE, static_cast<WPARAM>(c.number), 0);
        EXPECT_EQ(frame.scroll.pos, c.number);
        CString expected;
        expected.Format(txtMeasureLabel, c.number);
        EXPECT_EQ(frame.label.text, expected);
        EXPECT_EQ(doc.CurrentMeasure()->nNumber, c.current);
    }
}
