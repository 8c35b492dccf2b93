/*
 * Turns the line-based song text into a CSong and the tempo kept with it. Each line loses its '#'
 * comment, is split into words by SplitWords, and is dispatched on its first word. Measure lines
 * append measures, and the first one takes over the song's own first measure. Note lines append a
 * note to the latest measure and set its name=value fields through ToInt and SetNoteField. Any
 * error goes through one path that resets to a new song and reports the line number;
 * ReadSongTextFile reads the whole file first and parses it from a string stream.
 */
#include "song/SongText.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "platform/core/File.h"
#include "song/Song.h"

namespace {

// The line's words, split at white space (a string stream per line would take most of a load).
void SplitWords(const std::string& line, std::vector<std::string>& words)
{
    // Reused across lines, so it is emptied first; a line of only white space leaves it empty.
    words.clear();
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i == line.size()) return;
        const std::size_t from = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Builds the word in place from the span [from, i), for example "dur=72" at offsets 9 to
        // 15.
        words.emplace_back(line, from, i - from);
    }
}

// True only when the whole word is a base-10 int: "12x" stops after 2 of 3 characters and fails,
// while std::stoi throws on "", "x" or an out-of-range value, and the catch turns that into false.
bool ToInt(const std::string& s, int& out)
{
    try {
        size_t used = 0;
        out = std::stoi(s, &used, 10);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Applies name=value fields to a note; false for an unknown name or a bad number.
bool SetNoteField(Note& n, const std::string& name, int v)
{
    // The plain int fields, reached through pointers to members so one lookup serves them all.
    static const std::map<std::string, int Note::*> kFields = {
        {"start", &Note::nStart},        {"dur", &Note::nDuration},     {"y", &Note::nStaffY},
        {"finger", &Note::nUserFinger},  {"string", &Note::nUserString}, {"pos", &Note::nPosition},
        {"half", &Note::nHalfSpeed},     {"harm", &Note::nHarmonic},
        {"hpitch", &Note::nHarmonicPitch}, {"barre", &Note::nBarreExtent}, {"ord", &Note::nOrdinal},
        {"res", &Note::nReserved},       {"res2", &Note::nReserved2},
    };
    // These four fields are not int members, so they are set apart with a narrowing cast, and the
    // map cannot hold them.
    if (name == "slur") n.chSlurGroup = static_cast<std::int8_t>(v);
    else if (name == "slide") n.chSlideGroup = static_cast<std::int8_t>(v);
    else if (name == "stacc") n.chStaccato = static_cast<std::int8_t>(v);
    else if (name == "acc") n.nAccidental = static_cast<Accidental>(v);
    else if (auto it = kFields.find(name); it != kFields.end()) n.*(it->second) = v;
    else return false;
    return true;
}

}  // namespace

bool ParseSongText(std::istream& in, CSong& song, int& nTempo, std::string* pError)
{
    // Used both before parsing and on every failure, so a failed parse never leaves a half-read
    // song.
    auto startOver = [&] {
        song.ResetToNewSong();
        nTempo = kNewSongTempo;
    };
    startOver();
    Measure* cur = nullptr;
    std::string line;
    std::vector<std::string> args;  // the words of a line after its keyword
    // Returns false so each error site can end the parse with `return fail(...)`; the message is
    // written only when the caller asked for one.
    auto fail = [&](int lineNo, const std::string& what) {
        if (pError) *pError = "line " + std::to_string(lineNo) + ": " + what;
        startOver();
        return false;
    };
    // Blank and comment lines are counted too, so the number in a message matches the text's own
    // lines.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        SplitWords(line, args);
        if (args.empty()) continue;
        // Moved out and erased, so args[0] is the first word after the keyword for intArg and the
        // measure parsing.
        const std::string kw = std::move(args.front());
        args.erase(args.begin());
        // The bounds check turns a missing word into the same failure as a bad number.
        auto intArg = [&](size_t i, int& out) { return i < args.size() && ToInt(args[i], out); };

        if (kw == "tuning") {
            // Words after the sixth are ignored; a partly written tuning is undone by fail.
            for (int i = 0; i < 6; ++i)
                if (!intArg(static_cast<size_t>(i), song.m_nTuning[i])) return fail(lineNo, "tuning needs six numbers");
        } else if (kw == "tempo" || kw == "program" || kw == "octave" || kw == "capo") {
            int v;
            if (!intArg(0, v)) return fail(lineNo, kw + " needs a number");
            // The octave goes to g_nOctaveShift, not to a member of song.
            if (kw == "tempo") nTempo = v;
            else if (kw == "program") song.m_nProgram = v;
            else if (kw == "octave") g_nOctaveShift = v;
            else song.m_nCapo = v;
        } else if (kw == "measure") {
            int beats, unit;
            // "3/4" splits into "3" and "4"; "3/" leaves an empty denominator, which ToInt
            // rejects.
            const auto slash = args.empty() ? std::string::npos : args[0].find('/');
            if (slash == std::string::npos || !ToInt(args[0].substr(0, slash), beats) ||
                !ToInt(args[0].substr(slash + 1), unit))
                return fail(lineNo, "measure needs a time signature such as 3/4");
            cur = cur ? song.AppendMeasureAfter(cur) : song.m_pFirstMeasure;
            cur->nBeats = beats;
            cur->nBeatUnit = unit;
            // Each measure starts with no key, so a key is never carried over from the measure
            // before.
            cur->nKeyType = 0;
            cur->nKeyCount = 0;
            for (size_t i = 1; i < args.size(); ++i) {
                const auto eq = args[i].find('=');
                int v;
                if (eq == std::string::npos || !ToInt(args[i].substr(eq + 1), v)) return fail(lineNo, "bad field " + args[i]);
                const std::string name = args[i].substr(0, eq);
                if (name == "key") {
                    // The sign picks the key type and the size the count: key=-2 gives type -1 and
                    // count 2.
                    cur->nKeyType = v > 0 ? 1 : v < 0 ? -1 : 0;
                    cur->nKeyCount = v == INT_MIN ? INT_MAX : std::abs(v);  // -INT_MIN is no int
                } else if (name == "number") {
                    cur->nNumber = v;
                } else {
                    return fail(lineNo, "unknown measure field " + name);
                }
            }
        } else if (kw == "note") {
            if (!cur) return fail(lineNo, "note before the first measure");
            // The note joins the measure before its fields are read, so a failure after this still
            // leaves it in the song until fail resets it.
            auto* n = new Note{};
            AppendNote(cur, n);
            n->nReserved = 0;
            // The pitch is the first word after the keyword; the named fields follow it.
            if (!intArg(0, n->nPitch)) return fail(lineNo, "note needs a pitch");
            for (size_t i = 1; i < args.size(); ++i) {
                const auto eq = args[i].find('=');
                int v;
                if (eq == std::string::npos || !ToInt(args[i].substr(eq + 1), v) ||
                    !SetNoteField(*n, args[i].substr(0, eq), v))
                    return fail(lineNo, "bad note field " + args[i]);
            }
        } else {
            return fail(lineNo, "unknown line '" + kw + "'");
        }
    }
    // Empty input also succeeds, leaving the new song with kNewSongTempo.
    return true;
}

bool ReadSongTextFile(const std::string& path, CSong& song, int& nTempo, std::string* pError)
{
    std::string text;
    // On a read failure the song and the tempo are left as they were, unlike a parse failure.
    if (!ReadFileContents(path, text, pError)) return false;
    std::istringstream in(text);
    return ParseSongText(in, song, nTempo, pError);
}
