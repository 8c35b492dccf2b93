/*
 * Reads a MusicXML score into a song. ImportScore lists the score's parts and picks either the
 * part whose id the options name or the first guitar candidate. It then reads that part's music,
 * builds the song from it and chooses the song's program. The file entry point, the byte entry
 * point and the candidate list all return errors prefixed with the file name through NamedError.
 */
#include "exchange/MusicXmlImport.h"

#include <algorithm>

#include "exchange/FileKinds.h"
#include "exchange/PartReader.h"
#include "exchange/ScoreSource.h"
#include "exchange/SongBuilder.h"
#include "platform/core/CString.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

std::string NamedError(const std::string& name, const std::string& why)
{
    CString s;
    s.Format(txtXmlError.Get(), name.c_str(), why.c_str());
    return s.str();
}

bool ImportScore(const pugi::xml_node& score, const ImportOptions& options, CSong& song, int& nTempo,
                 ImportReport& report, std::string& why)
{
    const std::vector<ScorePart> parts = ListParts(score);
    if (parts.empty()) {
        why = txtXmlNoParts.Get();
        return false;
    }
    const auto candidates = GuitarCandidates(parts);
    auto chosen = candidates.begin();
    if (!options.strPart.empty()) {
        chosen = std::find_if(parts.begin(), parts.end(), [&](const ScorePart& p) { return p.strId == options.strPart; });
        if (chosen == parts.end()) {
            CString s;
            s.Format(txtXmlNoSuchPart.Get(), options.strPart.c_str());
            why = s.str();
            return false;
        }
    }
    report.strPart = chosen->strName;
    const pugi::xml_node part = score.find_child_by_attribute("part", "id", chosen->strId.c_str());
    ReadPart read;
    // Tells ReadPartMusic whether the part counts as a guitar, judged by its tuning or its name.
    if (!ReadPartMusic(part, chosen->bTuned || chosen->bGuitarName, read, report, why)) return false;
    if (!BuildSong(read, options.bFingering, song, nTempo, report, why)) return false;
    const pugi::xml_node sp = score.child("part-list").find_child_by_attribute("score-part", "id", chosen->strId.c_str());
    // The file's midi-program counts from 1, so subtracting 1 gives 0-based. A missing value reads
    // as 0 and becomes -1, which bGiven rejects.
    const int nProgram = sp.child("midi-instrument").child("midi-program").text().as_int(0) - 1;
    const bool bGiven = nProgram >= 0 && nProgram <= 127;
    // A part known as the guitar keeps a guitar sound whatever program its file names.
    if (chosen->bTuned || chosen->bGuitarName || read.bHasTabStaff)
        song.m_nProgram = bGiven && IsGuitarProgram(nProgram) ? nProgram : kNylonGuitarProgram;
    else if (bGiven)
        song.m_nProgram = nProgram;
    return true;
}

}  // namespace

bool ListMusicXmlCandidates(const std::string& path, std::vector<ScorePart>& candidates, std::string& error)
{
    std::string bytes, why;
    pugi::xml_document doc;
    if (!ReadScoreFile(path, bytes, why) || !LoadScoreBytes(bytes, doc, why)) {
        error = NamedError(path, why);
        return false;
    }
    // The candidate list uses the same ListParts and GuitarCandidates path as ImportScore, so the
    // ids shown to the user match what options.strPart looks up.
    candidates = GuitarCandidates(ListParts(doc.child("score-partwise")));
    return true;
}

bool ImportMusicXmlBytes(std::string_view bytes, const std::string& name, const ImportOptions& options, CSong& song,
                         int& nTempo, ImportReport& report, std::string& error)
{
    pugi::xml_document doc;
    std::string why;
    if (!LoadScoreBytes(bytes, doc, why) || !ImportScore(doc.child("score-partwise"), options, song, nTempo, report, why)) {
        error = NamedError(name, why);
        return false;
    }
    return true;
}

bool ImportMusicXmlFile(const std::string& path, const ImportOptions& options, CSong& song, int& nTempo,
                        ImportReport& report, std::string& error)
{
    std::string bytes, why;
    if (!ReadScoreFile(path, bytes, why)) {
        error = NamedError(path, why);
        return false;
    }
    // The path also serves as the name in any error message from parsing or building.
    return ImportMusicXmlBytes(bytes, path, options, song, nTempo, report, error);
}

bool IsMusicXmlName(const std::string& path) { return HasExtension(path, {".musicxml", ".xml", ".mxl"}); }
