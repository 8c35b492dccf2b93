// Track bytes as the player reads them: played on the virtual clock into the null output, from
// the start and then as a range on repeat, with every hand picture read as the view reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/core/MessageQueueWnd.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "playback/SongPlayer.h"

namespace {

constexpr unsigned kBudgetMs = 2000;  // virtual time a play may take; a longer wait is cut there
constexpr int kFastestTempo = 60000;  // a quarter note a millisecond: the reader, not the pace, is tested

unsigned g_nDisplaySum = 0;  // keeps the reads of the pictures from being left out

// Every hand picture the player announces is copied out as the view does.
void Receive(CSongPlayer& player, CMessageQueueWnd& window)
{
    for (const QueuedMessage& m : window.TakeAll()) {
        if (m.message != WM_PLAY_FINGERING) continue;
        std::uint8_t picture[handblock::kBytes];
        if (player.CopyHandDisplay(m.wParam, m.lParam, picture))
            g_nDisplaySum = std::accumulate(picture, picture + handblock::kBytes, g_nDisplaySum);
    }
}

void Play(CSongPlayer& player, CMessageQueueWnd& window)
{
    if (player.Start() != 0) return;
    for (unsigned ms = 0; ms < kBudgetMs && player.IsRunning(); ++ms) {
        mm::AdvanceVirtualClock(1);
        Receive(player, window);
    }
    player.Stop();
    Receive(player, window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
    CMessageQueueWnd window;
    CSongPlayer player;
    if (player.OpenOutput(&window) != 0) std::abort();  // the null output always opens
    player.SetTempo(kFastestTempo);
    player.LoadTrack(std::vector<BYTE>(data, data + size));
    Play(player, window);
    if (player.SetRange(2, 3) == 0) Play(player, window);
    player.CloseOutput();
    return 0;
}
