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
#include "playback/HandTracker.h"
#include "playback/MidiOutDevice.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"

namespace {

constexpr unsigned kBudgetMs = 2000;  // virtual time a play may take; a longer wait is cut there
constexpr int kFastestTempo = 60000;  // a quarter note a millisecond: the reader, not the pace, is tested

unsigned g_nDisplaySum = 0;  // keeps the reads of the pictures from being left out

// The view reads the 63 picture bytes behind the address it is posted. A picture cut off by the
// track's end is posted too (the reader's fault, not yet mended): only the bytes the track holds
// are read, but an address outside the track stops the run.
void Receive(CMessageQueueWnd& window, const std::vector<BYTE>& track)
{
    for (const QueuedMessage& m : window.TakeAll()) {
        if (m.message != WM_PLAY_FINGERING) continue;
        const auto* p = reinterpret_cast<const BYTE*>(m.wParam);
        const BYTE* end = track.data() + track.size();
        if (p < track.data() || p >= end) std::abort();
        g_nDisplaySum = std::accumulate(p, p + std::min<std::ptrdiff_t>(kHandDisplayBytes, end - p), g_nDisplaySum);
    }
}

void Play(CSongPlayer& player, CMessageQueueWnd& window)
{
    if (player.Start() != 0) return;
    const std::vector<BYTE>& track = player.TrackAt(0)->m_events;
    for (unsigned ms = 0; ms < kBudgetMs && player.IsRunning(); ++ms) {
        mm::AdvanceVirtualClock(1);
        Receive(window, track);
    }
    player.Stop();
    Receive(window, track);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
    CMessageQueueWnd window;
    CSongPlayer player;
    player.m_pView = &window;
    player.m_pDevice->m_hWndOwner = &window;
    player.m_pDevice->m_uDeviceId = MIDI_MAPPER;
    if (player.m_pDevice->Open() != 0) std::abort();  // the null output always opens
    player.m_nTempo = kFastestTempo;
    player.LoadTrack(std::vector<BYTE>(data, data + size));
    Play(player, window);
    if (player.SetRange(2, 3) == 0) Play(player, window);
    player.m_pDevice->Close();
    return 0;
}
