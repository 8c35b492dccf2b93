#pragma once
// The one view of the program: the score display while editing, the guitar display while a song
// plays. It owns no song data; the drawing lives in ScoreDraw and GuitarDraw, the song logic in
// the document and the player.
#include <cstdint>

#include "platform/ui/View.h"
#include "playback/TrackFormat.h"
#include "res/Ids.h"

class CMirvantaDoc;
struct Note;

// Writes the measure text for nNumber into the measure bar's label of pFrame, when it has one.
void SetMeasureLabel(CWndBase* pFrame, int nNumber);

class CMirvantaView : public CView {
public:
    CMirvantaView() = default;
    ~CMirvantaView() override;

    CMirvantaDoc* GetDocument() const;
    void OnDraw(CDC* pDC) override;
    // A change of the document (a SongHint): the measure bar follows the song, the score repaints.
    void OnUpdate(LPARAM lHint = 0) override;
    // The score branch of OnDraw.
    int DrawScore(CDC* pDC);

    // Playing position, posted by the player.
    LRESULT OnPlayMeasure(WPARAM wParam, LPARAM lParam);
    LRESULT OnPlayFingering(WPARAM wParam, LPARAM lParam);
    // Erases the hand shown and draws this picture of it with the sounding strings.
    void ShowHandPicture(const std::uint8_t (&bytes)[handblock::kBytes]);
    LRESULT OnPlayFinished(WPARAM wParam, LPARAM lParam);

    void OnPlay();
    void OnStop();
    void OnPause();
    void OnSampleSong();

    Note* m_pDragNote = nullptr;  // the note under a right-button drag

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    // Compiles a changed song; false when the user chose not to play an incompletely fingered one.
    bool CompileForPlay();
    void ShowGuitar();
};
