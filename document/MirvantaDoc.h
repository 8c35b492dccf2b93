#pragma once
// The song document: the song with its transport, and the editor's state around them.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "document/NoteProperties.h"
#include "document/Transport.h"
#include "platform/core/Document.h"
#include "song/NoteGroups.h"
#include "song/Song.h"

class CUndoHistory;

// What a change touched, for the views (the hint of UpdateAllViews).
enum SongHint : LPARAM {
    kHintSong = 0,            // anything, or a whole new song
    kHintMeasureList = 1,     // measures added, removed or moved
    kHintCurrentMeasure = 2,  // only which measure the score shows
    kHintMeasureContent = 3,  // notes or signatures of the current measure
    kHintSettings = 4,        // song-wide settings: tuning, capo, tempo, instrument
    kHintNoteAdded = 5,       // one note added to the current measure, already drawn by the editor
    kHintUnseen = 6,          // a setting nothing on screen shows: tuning, tempo, instrument
};

// Results of LinkNotes and UnlinkNotes.
constexpr int kLinkDone = 0;
constexpr int kLinkNoSharedGroup = 1;  // UnlinkNotes: the two notes share no group
constexpr int kLinkAlreadyOneGroup = 2;
constexpr int kLinkNotAdjacent = 3;
// The change cannot be recorded: a group would run through three measures (a group value names a
// group of its own measure or of the one before), or the measure has no group number left.
constexpr int kLinkCannotRecord = 4;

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

    // Fingers the song and compiles it into the player's track; the engine's result. Without the
    // repair, the rules' result alone.
    int CompileSong(bool bRepair = true) { return m_transport.Compile(bRepair); }
    // Playing the song: every play command goes through here.
    CTransport& Transport() { return m_transport; }
    const CTransport& Transport() const { return m_transport; }
    // The song's tempo in quarter notes a minute (the player reads it on every tick).
    int Tempo() const { return m_transport.Player().Tempo(); }

    // The measure the score shows; null only between freeing a song and loading the next.
    Measure* CurrentMeasure() const { return m_pCurMeasure; }
    // The note-input state: the length being composed, its sum, triplet, the input accidental.
    int NoteLength() const { return m_nNoteLength; }
    int LengthSum() const { return m_nLengthSum; }
    bool IsTriplet() const { return m_bTriplet != 0; }
    Accidental InputAccidental() const { return m_nAccidental; }
    void SetInputAccidental(Accidental nAccidental) { m_nAccidental = nAccidental; }

    // The one door for changes: every operation that changes the song ends here. It sets the
    // modified flag (unless the change is one the file does not count, such as an empty last measure),
    // marks the fingering for recompilation and tells the views what changed.
    // bFingering FALSE: a change the fingering and the compiled track do not depend on.
    void SongChanged(SongHint hint, BOOL bMarkModified = TRUE, BOOL bFingering = TRUE);
    // Shows another measure of the song (the first when pMeasure is null).
    void SetCurrentMeasure(Measure* pMeasure);
    // Appends an empty measure and shows it: the measure bar's step past the last measure.
    void AppendMeasureAtEnd();
    // Replaces the song with the built-in sample's bytes (see LoadSongBytes), unmodified. FALSE
    // when nothing could be read: New has then been asked for.
    BOOL LoadSampleSong(const unsigned char* pBytes, std::size_t nSize);
    // Replaces the song with one read or imported apart (song is left empty), its tempo and
    // octave: unmodified, with a fresh history, as after New.
    void TakeSong(CSong& song, int nTempo, int nOctaveShift);

    // Note editing (NoteEditing.cpp, NoteLinks.cpp). Each change ends in SongChanged.
    // Adds a note to the current measure with the input accidental; its pitch follows from the row.
    // Null, and nothing changed, when the note would collide with another (song/Placement.h).
    Note* InsertNote(int nStart, int nStaffY, int nDuration);
    // Removes a note of the current measure. A group left with one note is dissolved; one that
    // keeps notes only in the next measure becomes a group of that measure.
    int DeleteNote(Note* pNote);
    // Orders a measure's notes by start, lower rows first at one start.
    int SortMeasureNotes(Measure* pMeasure);
    // The pitches of the current measure's notes from row, key signature and accidentals.
    int RecomputePitches();
    // Joins pFirst and pSecond, which starts where pFirst ends (in its measure or on the next
    // downbeat), into one slur or slide group (LinkKind); a kLink result.
    int LinkNotes(Note* pFirst, Note* pSecond, LinkKind kind);
    // Separates two adjacent notes of one group, splitting it between them; a kLink result.
    int UnlinkNotes(Note* pFirst, Note* pSecond);
    // Gives a note the note-properties dialog's choices, in order (finger, string, harmonic, hand
    // position, marks), up to the first refused one; what came before it stays. A refusal of
    // the open-string finger while another string is fixed puts that string into the choices.
    // Changes the note only: the caller ends the edit with SongChanged (NoteProperties.cpp).
    NoteChoiceResult ApplyNoteChoices(Note* pNote, NoteChoices& choices) const;

    // Song and measure settings (SongSettings.cpp). Each change ends in SongChanged.
    void SetTuning(const int (&nTuning)[6]);
    void SetCapo(int nCapo);
    // The tempo and the instrument play at once, even during playback; the file keeps both.
    void SetTempo(int nTempo);
    void SetInstrument(int nProgram, int nOctaveShift);
    // Signatures of the current measure.
    void SetTimeSignature(int nBeats, int nBeatUnit);
    void SetKeySignature(int nKeyType, int nKeyCount);
    // The hand position of every note of the current measure; the number of notes.
    int SetMeasureHandPosition(int nPosition);

    // Measure commands (MeasureCommands.cpp). The first check an answer fails, a MeasureRefusal.
    int CheckMeasureOp(int nMode, int nFrom, int nTo, int nTarget) const;
    // Carries out a checked answer as one change, then shows the first measure.
    void DoMeasureOp(int nMode, int nFrom, int nTo, int nTarget);
    // An empty measure before measure nTarget, with the signatures of the one before it (of the
    // one after when it becomes the first).
    int InsertEmptyMeasureBefore(int nTarget);

    // The input state of the note-input commands (NoteInput.cpp); no song change.
    void AddLength(int nTicks);
    void SnapTriplet();
    void ToggleTriplet();
    void ClearLength();

    // Undo and redo of song changes (DocUndo.cpp): each SongChanged is one step.
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    BOOL Undo();
    BOOL Redo();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    // The history's memory, in bytes.
    std::size_t UndoMemoryBytes() const;
    // Starts a fresh history at the song as it stands: New, Open, any song loaded in one piece.
    void ResetHistory();

    // Document overrides.
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    // Reads the file into a song of its own first: one that cannot be read is reported and the
    // current song stays.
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

protected:
    const MessageMap* GetMessageMap() const override;
    CString SaveModifiedPrompt() const override;
    CString DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const override;

private:
    // Reads the song after the magic into the document and the player's tempo.
    void ReadSongBody(CArchive& ar);

    // Where the document posts the commands it asks for; null without a frame.
    CWndBase* ParentFrame() const;
    // Records the change SongChanged reports; bWasModified is the flag before it.
    void RecordHistoryStep(BOOL bWasModified, BOOL bMarksModified);
    // Puts back a recorded state of the song, showing the measure at nMeasureIndex.
    void RestoreHistoryState(const std::vector<BYTE>& state, int nMeasureIndex, BOOL bModified);

    friend bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError);

    CTransport m_transport{*this};
    Measure* m_pCurMeasure = nullptr;
    int m_nLengthSum = 72;
    int m_nNoteLength = 72;
    int m_bTriplet = 0;
    Accidental m_nAccidental = Accidental::None;
    std::unique_ptr<CUndoHistory> m_pHistory;
};

// What a song file holds for playing, found without a message: the file does not open, it opens
// but holds no song with notes (a foreign or damaged file, an empty song), or it can play.
enum class SongFileForPlay { unopened, unplayable, playable };
SongFileForPlay CheckSongFileForPlay(const char* pszPathName);

// Replaces the document's song with the one in a song text (song/SongText.h): false with a message
// naming the line when the text is malformed, and the document then holds a fresh new song.
bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError = nullptr);
bool LoadSongTextFile(const std::string& path, CMirvantaDoc& doc, std::string* pError = nullptr);
