#include "app/Recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/FileSave.h"
#include "platform/core/UserDirs.h"
#include "platform/ui/WinApp.h"
#include "res/Texts.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "recovered-";

std::string SongSuffix()
{
    return std::string(".") + txtSongExtension.Get();
}

CString LocalTime(std::time_t t, const char* pszFormat)
{
    std::tm local {};
    ::localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, pszFormat, &local);
    return CString(text);
}

// Where a song is kept, in the order tried: the data folder, else the cache folder (a full disk or
// a broken data folder need not lose the song when the cache lies elsewhere).
std::vector<CString> KeepFolders(int* pError)
{
    std::vector<CString> folders;
    for (CString (*folder)(int*) : {UserDataDir, UserCacheDir})
        if (CString dir = folder(pError); !dir.IsEmpty()) folders.push_back(dir);
    return folders;
}

// The kept songs, newest first: their names sort by time.
std::vector<fs::path> KeptSongs()
{
    std::vector<fs::path> songs;
    for (const CString& dir : KeepFolders(nullptr)) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(dir.str(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(kPrefix) && name.ends_with(SongSuffix()) && e.is_regular_file(ec)) songs.push_back(e.path());
        }
    }
    std::sort(songs.begin(), songs.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    return songs;
}

}  // namespace

void KeepChangedSong(CDocument* pDoc)
{
    if (!pDoc || !pDoc->IsModified()) return;
    int nFolderError = 0;
    std::string why;
    try {
        CMemFile bytes;
        CArchive ar(&bytes, CArchive::store);
        pDoc->Serialize(ar);
        ar.Close();
        for (const CString& dir : KeepFolders(&nFolderError)) {
            CString path;
            path.Format("%s/%s%s-%d%s", dir.c_str(), kPrefix, LocalTime(std::time(nullptr), "%Y%m%d-%H%M%S").c_str(),
                        static_cast<int>(::getpid()), SongSuffix().c_str());
            try {
                SaveFileContents(path, bytes.Data());
                return;
            } catch (const CFileException& e) {
                why = e.Reason();
            }
        }
    } catch (const CArchiveException&) {
        why = "the song could not be written out";
    }
    if (why.empty()) why = std::strerror(nFolderError ? nFolderError : ENOENT);
    // The program is ending and no window can show it: the terminal or the session log may.
    CString text;
    text.Format(txtRecoveredSongLost, why.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
}

void OfferKeptSongs(CWinApp* pApp)
{
    for (const fs::path& song : KeptSongs()) {
        struct stat st {};
        const CString when = ::stat(song.c_str(), &st) == 0 ? LocalTime(st.st_mtime, "%Y/%m/%d %H:%M") : CString();
        CString question;
        question.Format(txtRecoveredSongAsk, when.c_str());
        const int answer = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES && answer != IDNO) return;  // no answer (the program is ending): ask next time
        if (answer == IDYES) {
            if (CDocument* pDoc = pApp->OpenDocumentFile(song.c_str(), FALSE)) {
                pDoc->ClearPathName();
                pDoc->SetTitle(txtUntitled);
                pDoc->SetModifiedFlag(TRUE);
            }
        }
        std::error_code ec;
        fs::remove(song, ec);
        if (answer == IDYES) return;
    }
}
