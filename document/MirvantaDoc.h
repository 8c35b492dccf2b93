#pragma once
// The song document: the song with its player, and the editor's state around them.
#include <cstddef>
#include <iosfwd>
#include <string>

#include "platform/core/Document.h"
#include "song/Song.h"

class CSongPlayer;

class CMirvantaDoc : public CDocument, public CSong {
public:
    CMirvantaDoc();
    ~CMirvantaDoc() override;

    // List operations that also keep the current measure inside the song.
    int MeasureLength(const Measure* pMeasure) const { return ::MeasureLength(pMeasure); }
    Measure* DetachMeasures(int nFrom, int nTo);
    int FreeSong();
    int ResetEditState();
    int ClearComputedFingering();

    // Fingers the song and compiles it into the player's track; the engine's result.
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
    Measure* m_pCurMeasure = nullptr;
    int m_nLengthSum = 72;
    int m_nNoteLength = 72;
    int m_bTriplet = 0;
    int m_nAccidental = 0;
    int m_bFingeringDirty = 1;
    int m_bPlaying = 0;
    int m_bFingeringValid = 0;

protected:
    const MessageMap* GetMessageMap() const override;
    CString SaveModifiedPrompt() const override;
    CString DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const override;

private:
    // Reads the song after the magic into the document and the player's tempo.
    void ReadSongBody(CArchive& ar);
    // Sets the frame's measure scroll bar to 1..nMax at position 1, when there is a frame.
    void SetMeasureScrollBar(int nMax);
    CWndBase* ParentFrame() const;
};

// Replaces the document's song with the one in a song text (song/SongText.h): false with a message
// naming the line when the text is malformed, and the document then holds a fresh new song.
bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError = nullptr);
bool LoadSongTextFile(const std::string& path, CMirvantaDoc& doc, std::string* pError = nullptr);
