// mirvanta-tool listen: a recording checked against the song, note by note.
#include <cstdio>
#include <future>
#include <iostream>
#include <optional>

#include "document/MirvantaDoc.h"
#include "listening/AudioInput.h"
#include "listening/ExpectedNotes.h"
#include "listening/ScoreCheck.h"
#include "tools/ToolCommon.h"

namespace {

// Two forms: FILE with IN.wav checks a recording, while FILE with --expected only prints the notes
// the check would expect, so it needs no WAV.
constexpr char kUsage[] =
    "usage: mirvanta-tool listen FILE IN.wav [--tempo N] [--start M] [--end M] [--latency MS] [--real-time] [--json]\n"
    "       mirvanta-tool listen FILE --expected [--tempo N] [--start M] [--end M]\n";

// Takes "--name VALUE" out of the arguments: nullopt when absent, false in *pOk when malformed.
std::optional<int> TakeNumber(ToolArgs& args, const std::string& name, bool* pOk)
{
    // Only the first occurrence is taken. A repeated option stays in args, and CmdListen's
    // argument count check then rejects it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        // A name with no value after it is malformed. args is left as it was, and the caller's bOk
        // makes the command print its usage.
        if (i + 1 >= args.size()) {
            *pOk = false;
            return std::nullopt;
        }
        // stoi must use up the whole value: "--tempo 120x" stops after 3 of 4 characters, so nUsed
        // != size and the throw sends it to the catch. Out-of-range values land there too, from
        // stoi itself.
        try {
            std::size_t nUsed = 0;
            const int v = std::stoi(args[i + 1], &nUsed);
            if (nUsed != args[i + 1].size()) throw std::invalid_argument(name);
            // Both the name and its value are removed, so later counts see only positional
            // arguments and switches.
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return v;
        } catch (const std::exception&) {
            *pOk = false;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

const char* VerdictName(Verdict v)
{
    switch (v) {
    case Verdict::right: return "right";
    case Verdict::wrong: return "wrong";
    // Every verdict other than right and wrong prints as missing.
    default: return "missing";
    }
}

// A right note reports the expected pitch itself, a wrong one the pitch heard, and a missing one
// -1. The JSON form prints that -1, while the text form prints "-" instead.
int HeardPitch(const NoteVerdict& v)
{
    if (v.verdict == Verdict::right) return v.note.nPitch;
    return v.verdict == Verdict::wrong ? v.nHeardPitch : -1;
}

void PrintText(const CheckResult& r)
{
    for (const NoteVerdict& v : r.verdicts) {
        // Columns are measure, ordinal, expected pitch, verdict and offset in whole ms, followed
        // by the heard pitch or "-".
        std::printf("%d %d %d %s %.0f ", v.note.nMeasure, v.note.nOrdinal, v.note.nPitch, VerdictName(v.verdict), v.dOffsetMs);
        if (v.verdict == Verdict::missing) std::printf("-\n");
        else std::printf("%d\n", HeardPitch(v));
    }
    for (const ExtraNote& e : r.extras) std::printf("extra %.0f %d\n", e.dMs, e.nPitch);
    const CheckSummary s = r.Summary();
    std::printf("right %d wrong %d missing %d extra %d mean_offset_ms %.1f\n", s.nRight, s.nWrong, s.nMissing, s.nExtra,
                s.dMeanOffsetMs);
}

void PrintJson(const CheckResult& r)
{
    std::printf("{\"notes\": [");
    // The separator is a newline before the first entry and ",\n" after it, so no trailing comma
    // is written; an empty list comes out as "[\n]".
    const char* sep = "\n";
    for (const NoteVerdict& v : r.verdicts) {
        std::printf("%s  {\"measure\": %d, \"ordinal\": %d, \"pitch\": %d, \"verdict\": \"%s\", \"offset_ms\": %.1f, "
                    "\"heard\": %d}",
                    sep, v.note.nMeasure, v.note.nOrdinal, v.note.nPitch, VerdictName(v.verdict), v.dOffsetMs, HeardPitch(v));
        sep = ",\n";
    }
    std::printf("\n], \"extras\": [");
    sep = "\n";
    for (const ExtraNote& e : r.extras) {
        std::printf("%s  {\"ms\": %.1f, \"pitch\": %d}", sep, e.dMs, e.nPitch);
        sep = ",\n";
    }
    const CheckSummary s = r.Summary();
    std::printf("\n], \"summary\": {\"right\": %d, \"wrong\": %d, \"missing\": %d, \"extra\": %d, \"mean_offset_ms\": %.1f}}\n",
                s.nRight, s.nWrong, s.nMissing, s.nExtra, s.dMeanOffsetMs);
}

// The recording through the live input's path, as fast as it reads or at its own pace.
bool Listen(const std::string& path, bool bRealTime, const std::vector<ExpectedNote>& notes, double dLatencyMs,
            CheckResult& result)
{
    std::string error;
    AudioInputOptions options;
    options.bRealTime = bRealTime;
    // The "wav:" prefix picks the WAV reader behind the same AudioInput interface the live input
    // uses.
    std::unique_ptr<AudioInput> input = OpenAudioInput("wav:" + path, options, &error);
    if (!input) {
        std::cerr << "mirvanta-tool: " << error << "\n";
        return false;
    }
    // The latency is handed to the checker as given in ms; CmdListen passes 0 when --latency is
    // absent.
    ScoreChecker checker(notes, input->SampleRate(), dLatencyMs);
    // The promise is how the calling thread learns that the input has ended: the end callback
    // fulfils it once with the reason, empty when the recording simply ran out.
    std::promise<std::string> ended;
    // Samples go straight to the checker from whatever thread the input calls back on. The lambdas
    // capture checker and ended by reference, so both must outlive the input's running.
    if (!input->Start([&](const float* p, std::size_t n) { checker.Feed(p, n); },
                      [&](const std::string& why) { ended.set_value(why); }, &error)) {
        std::cerr << "mirvanta-tool: " << error << "\n";
        return false;
    }
    // This blocks until the end callback fires. The input is then stopped before the checker is
    // finished and read.
    const std::string why = ended.get_future().get();
    input->Stop();
    if (!why.empty()) std::cerr << "mirvanta-tool: " << why << "\n";
    checker.Finish();
    result = checker.Result();
    // A non-empty reason has already been printed; the result is still filled, but false keeps
    // CmdListen from printing it.
    return why.empty();
}

}  // namespace

int CmdListen(const ToolArgs& argsIn)
{
    // The arguments are copied because the Take helpers remove what they find.
    ToolArgs args = argsIn;
    bool bOk = true;
    const std::optional<int> nTempo = TakeNumber(args, "--tempo", &bOk);
    const std::optional<int> nStart = TakeNumber(args, "--start", &bOk);
    const std::optional<int> nEnd = TakeNumber(args, "--end", &bOk);
    const std::optional<int> nLatency = TakeNumber(args, "--latency", &bOk);
    const bool bJson = TakeSwitch(args, "--json");
    const bool bExpected = TakeSwitch(args, "--expected");
    const bool bRealTime = TakeSwitch(args, "--real-time");
    // After the options and switches are taken, exactly FILE remains with --expected, or FILE and
    // IN.wav without it. Tempo must be positive, start at least 1, and end no earlier than start:
    // "--start 5 --end 3" is rejected, while "--end 1" alone passes because start defaults to 1.
    if (!bOk || args.size() != (bExpected ? 1u : 2u) || (nTempo && *nTempo <= 0) || (nStart && *nStart < 1) ||
        (nEnd && *nEnd < nStart.value_or(1))) {
        std::cerr << kUsage;
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    // The song is compiled before ExpectedNotes reads it.
    doc.CompileSong();
    ExpectedRange range;
    // Without --tempo the song's own tempo is used.
    range.nTempo = nTempo.value_or(doc.Tempo());
    range.nOctaveShift = g_nOctaveShift.load();
    range.nFirstMeasure = nStart.value_or(1);
    // When --end is absent, 0 is passed as the last measure.
    range.nLastMeasure = nEnd.value_or(0);
    const std::vector<ExpectedNote> notes = ExpectedNotes(doc, range);
    // With --expected each line is measure, ordinal, pitch, onset ms and duration ms; no audio is
    // opened.
    if (bExpected) {
        for (const ExpectedNote& n : notes)
            std::printf("%d %d %d %.1f %.1f\n", n.nMeasure, n.nOrdinal, n.nPitch, n.dOnsetMs, n.dDurationMs);
        return 0;
    }
    CheckResult result;
    // On a failed listen the error is already on stderr, and the exit status is 1.
    if (!Listen(args[1], bRealTime, notes, nLatency.value_or(0), result)) return 1;
    if (bJson) PrintJson(result);
    else PrintText(result);
    return 0;
}
