/*
 * Plays a compiled song on an output until the transport stops, relaying measure markers to a
 * callback. PlaySongToEnd sets the output spec and clock mode, opens the output onto a
 * message-queue window, compiles and plays. It then loops, advancing the virtual clock itself or
 * waiting up to 50 ms for a real-time message. WM_PLAY_MEASURE messages reach options.onMeasure on
 * the calling thread.
 */
#include "tools/ToolPlayback.h"

#include <iostream>

#include "document/MirvantaDoc.h"
#include "platform/core/MessageQueueWnd.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"

namespace {

constexpr int kWaitSliceMs = 50;

void Handle(const QueuedMessage& m, const PlaybackOptions& options)
{
    if (m.message == WM_PLAY_MEASURE && options.onMeasure) options.onMeasure(static_cast<int>(m.wParam));
}

void Drain(CMessageQueueWnd& window, const PlaybackOptions& options)
{
    for (const QueuedMessage& m : window.TakeAll()) Handle(m, options);
}

}  // namespace

PlaybackResult PlaySongToEnd(CMirvantaDoc& doc, const PlaybackOptions& options)
{
    if (!options.strOutput.empty()) mm::SetOutputSpec(options.strOutput);
    mm::UseVirtualClock(options.bVirtualClock);
    CTransport& transport = doc.Transport();
    CMessageQueueWnd window;
    if (transport.OpenOutput(&window) != 0) {
        std::cerr << "mirvanta-tool: " << mm::LastOpenError() << "\n";
        return {1, 0, 0};
    }
    transport.Compile();
    const double dStartMs = mm::NowMs();
    if (const int r = transport.Play(); r != 0) {
        std::cerr << "mirvanta-tool: the player did not start (" << r << ")\n";
        transport.CloseOutput();
        return {1, 0, dStartMs};
    }
    QueuedMessage m;
    while (transport.IsRunning()) {
        if (options.bVirtualClock)
            mm::AdvanceVirtualClock(1);
        else if (window.Wait(m, kWaitSliceMs))
            Handle(m, options);
        // Draining each turn delivers markers that queued while the clock was being advanced.
        Drain(window, options);
    }
    // This last drain catches markers posted before the transport was seen to stop.
    Drain(window, options);
    // On the virtual clock this is song time rather than wall time.
    const double dSongMs = mm::NowMs() - dStartMs;
    transport.CloseOutput();  // a WAV output writes its last samples here
    // Clock mode is reset so a later playback starts in real time.
    mm::UseVirtualClock(false);
    return {0, dSongMs, dStartMs};
}
