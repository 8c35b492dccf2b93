// The fingerboard display tracker: marks, barres, anticipation and the placing of idle fingers.
#include <gtest/gtest.h>

#include <vector>

#include "playback/EventList.h"
#include "playback/HandTracker.h"

namespace {

// One event as a test writes it, in the order kind, time, ordinal, finger, fret, string; barre
// extent and position default to -1, so most rows give six values and a row such as {kEventOn, 0,
// 1, 3, 7, 2, 3, 5} adds extent 3 at position 5.
struct E {
    int nKind, nTime, nOrdinal, nFinger, nFret, nString;
    int nBarreExtent = -1;
    int nPosition = -1;
};

// A linked event list owned by the test.
class Events {
public:
    // Each row is copied into a zeroed PlayEvent, so fields the row does not set stay zero.
    Events(std::initializer_list<E> list)
    {
        for (const E& e : list) {
            PlayEvent p{};
            p.nKind = e.nKind;
            p.nTime = e.nTime;
            p.nOrdinal = e.nOrdinal;
            p.nFinger = e.nFinger;
            p.nFret = e.nFret;
            p.nString = e.nString;
            p.nBarreExtent = e.nBarreExtent;
            p.nPosition = e.nPosition;
            m_events.push_back(p);
        }
        // Links are set only after the last push_back, because a push_back can reallocate the
        // vector and move the events, leaving earlier pointers dangling.
        for (std::size_t i = 0; i < m_events.size(); ++i) {
            m_events[i].pNext = i + 1 < m_events.size() ? &m_events[i + 1] : nullptr;
            m_events[i].pPrev = i ? &m_events[i - 1] : nullptr;
        }
    }
    // The vector is never resized after construction, so this pointer and the pNext chain stay
    // valid as long as the object lives.
    const PlayEvent* First() const { return m_events.data(); }

private:
    std::vector<PlayEvent> m_events;
};

// Only each finger's first string and state are kept; its other entries are not compared.
struct Shown {
    int nFret, nSlot, nString, nState;  // the finger's first entry
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << "{fret " << s.nFret << " slot " << s.nSlot << " string " << s.nString << " state " << s.nState << "}";
}

// Builds the display from the state after a step and the first event not yet applied (nullptr when
// none is left), one entry per finger in the order of hand.fingers.
std::vector<Shown> Picture(const FingerboardState& state, const PlayEvent* pNext)
{
    HandDisplay hand;
    ComputeHandDisplay(state, pNext, hand);
    std::vector<Shown> out;
    for (const FingerDisplay& f : hand.fingers) out.push_back({f.nFret, f.nSlot, f.strings[0], f.states[0]});
    return out;
}

// X marks an unused fret, string or state here, and also the unused bytes of the packed picture.
constexpr int P = kMarkPressed, A = kMarkAnticipated, H = kMarkHovering, X = kNotShown;

TEST(HandTracker, EmptyHandShowsNoFinger)
{
    FingerboardState state;
    ResetFingerboard(state);
    // With nothing pressed, each of the four fingers shows nothing in slot 0, and the summary has
    // no sounding string and no fret.
    const std::vector<Shown> none(4, Shown{X, 0, X, X});
    EXPECT_EQ(Picture(state, nullptr), none);
    int mask;
    int frets[6];
    StringSummary(state, mask, frets);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(std::vector<int>(frets, frets + 6), std::vector<int>(6, X));
}

TEST(HandTracker, IdleFingersHoverBesideTheBusyOne)
{
    // One note at fret 3 with finger 2 on string index 2.
    Events events({{kEventOn, 0, 1, 2, 3, 2}, {kEventOff, 72, 1, 2, 3, 2}});
    FingerboardState state;
    ResetFingerboard(state);
    // ApplyTimeStep applies the events at the first event's time and returns the first later
    // event, here the note-off at 72; on the last step it returns nullptr.
    const PlayEvent* next = ApplyTimeStep(events.First(), state);
    ASSERT_EQ(next, events.First()->pNext);
    // Finger 2 is pressed at fret 3 on string 2; finger 1 hovers at the same fret in slot 1, and
    // fingers 3 and 4 hover one fret higher.
    const std::vector<Shown> expected = {{3, 1, 1, H}, {3, 2, 2, P}, {4, 1, 1, H}, {4, 2, 0, H}};
    EXPECT_EQ(Picture(state, next), expected);
    EXPECT_EQ(ApplyTimeStep(next, state), nullptr);
}

TEST(HandTracker, BarreMarksLastOnlyForTheEventThatCarriesThem)
{
    // Only the first event carries a barre, extent 3 at position 5; the event at time 36 carries
    // the defaults.
    Events events({{kEventOn, 0, 1, 3, 7, 2, 3, 5}, {kEventOn, 36, 2, 4, 8, 1}, {kEventOff, 72, 1, 3, 7, 2}});
    FingerboardState state;
    ResetFingerboard(state);
    const PlayEvent* next = ApplyTimeStep(events.First(), state);
    for (int s = 0; s < 6; ++s) {
        const FingerboardSlot& slot = state.slots[s];
        const bool bBarre = std::any_of(slot.marks, slot.marks + slot.nCount,
                                        [](const FingerMark& m) { return m.nState == kMarkBarre && m.nFret == 5; });
        EXPECT_EQ(bBarre, s <= 3) << "string " << s;
    }
    int mask;
    int frets[6];
    StringSummary(state, mask, frets);
    EXPECT_EQ(mask, 1 << 2);  // barres are not sounding strings
    EXPECT_EQ(frets[2], 7);
    // Applying the step at time 36 removes the barre marks, because its event carries none.
    ApplyTimeStep(next, state);
    for (const FingerboardSlot& slot : state.slots)
        for (int i = 0; i < slot.nCount; ++i) EXPECT_NE(slot.marks[i].nState, kMarkBarre);
}

struct AnticipationCase {
    const char* name;
    Events events;
    std::vector<Shown> expected;
};

TEST(HandTracker, FreeFingersMoveAheadOnlyWhenTheHandAllows)
{
    // Each case applies only the step at time 0; whether a free finger shows as anticipated
    // depends on the later events, which Picture reads through next.
    const AnticipationCase cases[] = {
        {"finger 3 goes ahead to its next note two frets up",
         Events({{kEventOn, 0, 1, 1, 5, 3}, {kEventOff, 72, 1, 1, 5, 3}, {kEventOn, 72, 2, 3, 7, 2}}),
         {{5, 2, 3, P}, {6, 2, 3, H}, {7, 2, 2, A}, {8, 1, 1, H}}},
        {"a next note below finger 1's fret would cross the hand",
         Events({{kEventOn, 0, 1, 1, 5, 3}, {kEventOff, 72, 1, 1, 5, 3}, {kEventOn, 72, 2, 3, 2, 2}}),
         {{5, 2, 3, P}, {6, 1, 4, H}, {6, 2, 3, H}, {7, 1, 2, H}}},
        {"an unplaced note before it stops all anticipation",
         Events({{kEventOn, 0, 1, 1, 5, 3}, {kEventOn, 36, 3, -1, -1, -1}, {kEventOn, 72, 2, 3, 7, 2}}),
         {{5, 2, 3, P}, {6, 1, 4, H}, {6, 2, 3, H}, {7, 1, 2, H}}},
        {"a finger's own barre four frets away keeps it from going ahead",
         Events({{kEventOn, 0, 1, 2, 12, 2}, {kEventOn, 36, 2, 2, 12, 3, 1, 15}, {kEventOn, 72, 3, 1, 11, 1}}),
         {{12, 1, 1, H}, {12, 2, 2, P}, {13, 1, 1, H}, {13, 2, 0, H}}},
        {"a finger's own barre at the fret of its next note lets it go ahead",
         Events({{kEventOn, 0, 1, 2, 12, 2}, {kEventOn, 36, 2, 2, 12, 3, 1, 11}, {kEventOn, 72, 3, 1, 11, 1}}),
         {{11, 2, 1, A}, {12, 2, 2, P}, {13, 1, 1, H}, {13, 2, 0, H}}},
        {"a slide step below the nut still holds the highest fret of its string",
         Events({{kEventSoftOn, 0, -100001, 1, -2, 3}, {kEventOff, 72, -100001, 1, -2, 3}, {kEventOn, 72, 2, 4, 1, 3}}),
         {{-2, 2, 3, P}, {-1, 1, 4, H}, {-1, 2, 3, H}, {0, 1, 2, H}}},
    };
    for (const AnticipationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FingerboardState state;
        ResetFingerboard(state);
        const PlayEvent* next = ApplyTimeStep(c.events.First(), state);
        EXPECT_EQ(Picture(state, next), c.expected);
    }
}

TEST(HandTracker, PackedPictureIsSixtyThreeBytesInFingerOrder)
{
    Events events({{kEventOn, 0, 1, 2, 3, 2}, {kEventOff, 72, 1, 2, 3, 2}});
    FingerboardState state;
    ResetFingerboard(state);
    const PlayEvent* next = ApplyTimeStep(events.First(), state);
    HandDisplay hand;
    ComputeHandDisplay(state, next, hand);
    int mask;
    int frets[6];
    StringSummary(state, mask, frets);
    std::uint8_t packed[handblock::kBytes];
    PackHandDisplay(hand, mask, frets, packed);
    // Each finger takes 14 bytes: fret, slot, six strings and six states, so finger 2 is the
    // second block, bytes 14 to 27.
    const std::vector<std::uint8_t> finger2 = {3, 2, 2, X, X, X, X, X, P, X, X, X, X, X};
    EXPECT_EQ(std::vector<std::uint8_t>(packed + 14, packed + 28), finger2);
    // The four finger blocks fill 56 bytes. The sounding-string mask follows at byte 56 and the
    // six frets at bytes 57 to 62, giving 63 bytes in all.
    EXPECT_EQ(packed[56], 1 << 2);
    EXPECT_EQ(std::vector<std::uint8_t>(packed + 57, packed + 63), (std::vector<std::uint8_t>{X, X, 3, X, X, X}));
}

}  // namespace
