#pragma once
// How the engine's drivers record which rule decided what (Reasons.h). A rule runs inside a
// Decision over its measure; when it ends, every string, fret or finger of the measure's notes that
// differs from what was last recorded is credited to the rule. Rules that copy another note's place
// name that note (and may name a more precise rule) by a hint. Without a log none of it does work.
#include <vector>

#include "fingering/CompletionPass.h"
#include "fingering/Reasons.h"

class CSong;
struct Measure;
struct Note;

namespace Fingering {

extern thread_local ReasonLog* t_pReasonLog;

// Starts recording into pLog for a song just prepared (notes numbered), with the prepared values
// and what the user fixed; the destructor stops it.
class Recording {
public:
    Recording(ReasonLog* pLog, const CSong& song);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    // After the repair pass: what it changed, and which check the rules' placement failed (or why
    // the completion pass changed it).
    void CreditRepair(const CSong& song, const std::vector<Completed>& completed);
    // What the user fixed decided, whichever rule ran through it.
    void CreditUserValues(const CSong& song);
};

class Decision {
public:
    Decision(Rule rule, const Measure* pMeasure) : m_rule(rule), m_pMeasure(t_pReasonLog ? pMeasure : nullptr) {}
    ~Decision()
    {
        if (m_pMeasure) Credit();
    }
    Decision(const Decision&) = delete;
    Decision& operator=(const Decision&) = delete;

private:
    void Credit();
    Rule m_rule;
    const Measure* m_pMeasure;
};

// Runs f as rule over pMeasure's notes and returns what f returns.
template <class F>
decltype(auto) Decide(Rule rule, const Measure* pMeasure, F&& f)
{
    Decision decision(rule, pMeasure);
    return f();
}

// The rule in force names a more precise rule (None: keeps its own) and the note copied (or null).
void HintPlace(const Note* pNote, Rule rule, const Note* pFrom = nullptr);
void HintFinger(const Note* pNote, Rule rule, const Note* pFrom = nullptr);
inline void HintCopy(const Note* pNote, const Note* pFrom)
{
    if (!t_pReasonLog) return;  // the copying stages call this for every pair they compare
    HintPlace(pNote, Rule::None, pFrom);
    HintFinger(pNote, Rule::None, pFrom);
}

}  // namespace Fingering
