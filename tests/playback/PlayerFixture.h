#pragma once
// A player on the virtual clock with its output captured and its window a plain queue.
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/MessageQueueWnd.h"
#include "tests/playback/CaptureOutput.h"
#include "playback/MidiOutDevice.h"
#include "playback/MidiTrack.h"
#include "playback/SongPlayer.h"

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseCaptureOutput();
        mm::UseVirtualClock(true);
        ASSERT_EQ(player.OpenOutput(&window), 0);
        CaptureLog::Instance().Take();
    }
    void TearDown() override
    {
        player.Stop();
        mm::UseVirtualClock(false);
        player.AnnounceEnd(false);
    }

    CMidiTrack* AddTrack(std::initializer_list<int> bytes)
    {
        CMidiTrack* t = player.AddTrack();
        for (int b : bytes) t->m_events.push_back(static_cast<BYTE>(b));
        t->m_nLength = static_cast<unsigned>(t->m_events.size());
        t->BuildMeasureIndex();
        return t;
    }
    // Advances the virtual clock until the player stops, at most nMaxMs.
    int RunUntilStopped(int nMaxMs)
    {
        int ms = 0;
        while (player.IsRunning() && ms < nMaxMs) {
            mm::AdvanceVirtualClock(1);
            ++ms;
        }
        return ms;
    }

    CMessageQueueWnd window;
    CSongPlayer player;
};
