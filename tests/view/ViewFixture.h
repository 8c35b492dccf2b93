#pragma once
// A real score view on a document, offscreen, with a silent MIDI output and the player on the
// virtual clock; pixels are read from a grab of the view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/MirvantaDoc.h"
#include "platform/ui/FrameWnd.h"
#include "playback/SongPlayer.h"
#include "song/SongText.h"
#include "tests/platform/ui/OfflineSession.h"
#include "tests/support/UiScripts.h"
#include "tests/view/ScoreInput.h"
#include "view/MirvantaView.h"

// Stands in for the measure bar's scroll bar and label, recording what the view does to them.
class RecordingControl : public CWndBase {
public:
    BOOL PostMessage(UINT, WPARAM, LPARAM) override { return FALSE; }
    LRESULT SendMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_SETTEXT) text = reinterpret_cast<const char*>(lParam);
        return TRUE;
    }
    int SetScrollPos(int nPos, BOOL) override { return std::exchange(pos, nPos); }
    void SetScrollRange(int nMin, int nMax, BOOL) override { range = {nMin, nMax}; }
    int pos = 0;
    std::pair<int, int> range{0, 0};
    CString text;
};

// A frame whose measure bar is made of recording controls.
class MeasureBarFrame : public CFrameWnd {
public:
    CWndBase* FindChildControl(UINT nId) override
    {
        return nId == IDC_MEASURE_SCROLL ? &scroll : nId == IDC_MEASURE_LABEL ? &label : nullptr;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) sysCommands.push_back(static_cast<UINT>(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    RecordingControl scroll, label;
    std::vector<UINT> sysCommands;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { offline::Begin(); }
    void TearDown() override
    {
        doc.Transport().Player().Stop();
        offline::End();
    }

    // Creates the view with a client area of the given size.
    void CreateView(int nWidth, int nHeight)
    {
        view.m_pDocument = &doc;
        doc.AddView(&view);
        ASSERT_TRUE(view.Create(nullptr, nullptr, 0, CRect(0, 0, nWidth, nHeight), nullptr, 0));
        view.ShowWindow(SW_SHOW);
    }
    // A view made by the frame, as the program makes it; the frame owns it.
    CMirvantaView* CreateFramedView(MeasureBarFrame& frame)
    {
        CCreateContext context{[] { return std::make_unique<CMirvantaView>(); }, &doc};
        if (!frame.LoadFrame(0, nullptr, &context)) return nullptr;
        frame.MoveWindow(0, 0, 1200, 700);
        frame.ShowWindow(SW_SHOW);
        return static_cast<CMirvantaView*>(frame.GetActiveView());
    }
    void LoadSong(const std::string& text)
    {
        std::istringstream in(text);
        std::string error;
        ASSERT_TRUE(LoadSongText(in, doc, &error)) << error;
    }
    QImage Grab() { return uitest::GrabView(&view); }
    // Lets the view handle what the player posted.
    static void DeliverPosted() { QCoreApplication::processEvents(); }

    CMirvantaDoc doc;
    CMirvantaView view;
};
