#pragma once
// The song document: the measure list, the song-wide settings and the editor's input state.
#include <cstddef>

#include "doc/Song.h"
#include "platform/core/Document.h"

class CSongPlayer;

// Playback octave shift in octaves (-1, 0, +1), application-wide: New keeps it, a load sets it.
extern int g_nOctaveShift;

class CMirvantaDoc : public CDocument {
public:
    CMirvantaDoc();
    ~CMirvantaDoc() override;

    // List operations.
    int MeasureLength(const Measure* pMeasure) const { return ::MeasureLength(pMeasure); }
    int CountMeasures() const;
    int CountAllNotes() const;
    Measure* FindMeasure(int nNumber) const;
    int AppendMeasure();
    // Unlinks measures from..to and returns the chain (the caller owns it), or null.
    Measure* DetachMeasures(int nFrom, int nTo);
    // Deep copy of measures from..to, numbered 0, or null.
    Measure* CopyMeasures(int nFrom, int nTo) const;
    int InsertMeasuresBefore(Measure* pChain, Measure* pTarget);
    int FreeSong();
    int ResetEditState();
    int ClearComputedFingering();

    // Fingers the song and compiles it into the player's track; the engine's result.
    // (Implemented with the compiler in playback/.)
    int CompileSong();

    // Document overrides.
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* pszPathName) override;
    void Serialize(CArchive& ar) override;

    // Reads a song in the file layout from bytes that hold no magic check (the built-in sample):
    // the magic's length byte and text are skipped unread. Returns FALSE, with a warning shown
    // and New posted to the frame, when the bytes are too short for the magic.
    BOOL LoadSongBytes(const unsigned char* pBytes, std::size_t nSize);

    // File commands (DocCommands.cpp).
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    // Enables a command only while no song plays.
    void OnUpdateIfStopped(CCmdUI* pCmdUI);
    // Enables a command once the fingering is computed and while no song plays.
    void OnUpdateFingeringCommand(CCmdUI* pCmdUI);

    CSongPlayer* m_pPlayer = nullptr;
    Measure* m_pFirstMeasure = nullptr;
    Measure* m_pCurMeasure = nullptr;
    int m_nLengthSum = 72;
    int m_nNoteLength = 72;
    int m_bTriplet = 0;
    int m_nAccidental = 0;
    int m_nTuning[6] = {64, 59, 55, 50, 45, 40};
    int m_bFingeringDirty = 1;
    int m_bPlaying = 0;
    int m_nProgram = 24;
    int m_nCapo = 0;
    int m_bFingeringValid = 0;

protected:
    const MessageMap* GetMessageMap() const override;
    CString SaveModifiedPrompt() const override;
    CString DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const override;

private:
    // Reads the header values and every measure with its notes (the part after the magic).
    void ReadSongBody(CArchive& ar);
    // Sets the frame's measure scroll bar to 1..nMax at position 1, when there is a frame.
    void SetMeasureScrollBar(int nMax);
    CWndBase* ParentFrame() const;
};
