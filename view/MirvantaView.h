#pragma once
// The one view of the program: the score display while editing, the guitar display while a song
// plays. It owns no song data; the drawing lives in ScoreDraw and GuitarDraw, the song logic in
// the document and the player.
#include <cstdint>

#include "platform/ui/HoverTip.h"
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
    // Asks for a range of measures and plays it over and over.
    void OnPlayRange();
    // Asks for a list of song files and plays them one after another (Playlist.cpp).
    void OnPlaylist();
    void OnStop();
    void OnPause();
    // Keys and wheel (KeysAndWheel.cpp): Space plays or pauses; the wheel steps through measures.
    void OnPlayOrPause();
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnSampleSong();

    // Mouse editing (MouseEditing.cpp). The hit tests use the layout of the last score paint.
    // The note of the current measure under a point, or null.
    Note* NoteAt(int x, int y) const;
    // A note starting on the next measure's downbeat, under a point right of the current measure
    // where that measure's beginning is previewed; or null.
    Note* PreviewNoteAt(int x, int y) const;
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    // The note-properties dialog for the note double-clicked (NoteDialogs.cpp).
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    // Note input (NoteInputCommands.cpp).
    void OnAccidental(UINT nId);
    void OnAddLength(UINT nId);
    void OnLengthClear();
    void OnTriplet();
    void OnNextMeasurePreview();

    // The line about the note under a point, also put in the status bar (NoteTooltip.cpp); empty
    // off the notes and during playback.
    CString NoteTipAt(CPoint point);

    // Song settings (SettingsCommands.cpp).
    void OnTuning();
    void OnCapo();
    void OnTimeSignature();
    void OnKeySignature();
    void OnTempo();
    void OnInstrument();
    void OnHandPosition();
    // Delete, insert, copy or move measures (MeasureRangeCommands.cpp).
    void OnMeasureCommand(UINT nId);
    // Walks through the notes left without finger or string (UnfingeredNotes.cpp).
    void OnUnfingeredNotes();

    Note* m_pDragNote = nullptr;  // the note under a right-button drag

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    // Whether a play command may go on: the player is idle and the song has notes (else says so).
    bool ReadyToPlay();
    // Compiles a changed song; false when the user chose not to play an incompletely fingered one.
    bool CompileForPlay();
    // Shows the guitar for a play command that started from the score.
    void ShowGuitar(bool bWasPlaying);
    // Runs the finger/string dialog for one note shown at ptNote (client coordinates) until its
    // answer fits the guitar; false when cancelled.
    bool FixUnfingeredNote(Note* pNote, int nMode, CPoint ptNote);
    // A note drawn at once: one of the current measure, or of the next measure's preview.
    void DrawEditedNote(const Note* pNote);
    // The second half of a right-button drag from pFirst to the later pSecond.
    void LinkDraggedNotes(Note* pFirst, Note* pSecond, CPoint point);
    // Points out notes sounding together that the fixed values put on one string or out of the
    // hand's reach; they stay as the user fixed them.
    void CheckSimultaneousNotes();
    // Repaints the whole score now: the grid follows the note length.
    void RepaintScore();
    void AttachNoteTip();
    CHoverTip m_noteTip;  // why a note went where it went, where the mouse rests
    int m_nWheelTurn = 0;  // a wheel turn short of a notch, kept for the next one
};
