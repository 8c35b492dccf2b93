#pragma once
// The song document: the song with its player, and the editor's state around them.
#include <cstddef>
#include <iosfwd>
#include <string>

#include "platform/core/Document.h"
#include "song/Song.h"

class CSongPlayer;

// What a change touched, for the views (the hint of UpdateAllViews).
enum SongHint : LPARAM {
    kHintSong = 0,            // anything, or a whole new song
    kHintMeasureList = 1,     // measures added, removed or moved
    kHintCurrentMeasure = 2,  // only which measure the score shows
    kHintMeasureContent = 3,  // notes or signatures of the current measure
    kHintSettings = 4,        // song-wide settings: tuning, capo, tempo, instrument
};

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

    // The one door for changes: every operation that changes the song ends here. It sets the
    // modified flag (unless the change is one the file does not count, such as the tempo),
    // marks the fingering for recompilation and tells the views what changed.
    void SongChanged(SongHint hint, BOOL bMarkModified = TRUE);
    // Shows another measure of the song (the first when pMeasure is null).
    void SetCurrentMeasure(Measure* pMeasure);
    // Appends an empty measure and shows it: the measure bar's step past the last measure.
    void AppendMeasureAtEnd();
    // Replaces the song with the built-in sample's bytes (see LoadSongBytes), unmodified. FALSE
    // when nothing could be read: New has then been asked for.
    BOOL LoadSampleSong(const unsigned char* pBytes, std::size_t nSize);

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
    // Where the document posts the commands it asks for; null without a frame.
    CWndBase* ParentFrame() const;
};

// Replaces the document's song with the one in a song text (song/SongText.h): false with a message
// naming the line when the text is malformed, and the document then holds a fresh new song.
bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError = nullptr);
bool LoadSongTextFile(const std::string& path, CMirvantaDoc& doc, std::string* pError = nullptr);
