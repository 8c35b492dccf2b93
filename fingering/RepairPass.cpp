#include "fingering/RepairPass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "fingering/HandChecks.h"
#include "song/Song.h"

namespace Fingering {

namespace {

// The choice among the combinations that pass every check: the hand moves least from the onsets
// before and after, the fingers keep one fret each, and the rules' result changes little.
// Every price belongs to one note's placement, so the search can bound a partial combination by
// the cheapest places of the notes still open.
constexpr double kHandMoveCost = 1.0;      // per fret a stopped note's hand lies from the onset before, and after
constexpr double kStringChangeCost = 2.0;  // a note on another string than the rules chose
constexpr double kFingerChangeCost = 1.0;  // a note with another finger than the rules chose
constexpr double kHeldChangeCost = 2.0;    // more for a note struck before the set: it was placed for then
// Leaving a note without finger is the last resort; a note struck before the set's onset was
// playable when it began, so the note arriving into the set gives way first.
constexpr double kUnfingerCost = 1000.0;
constexpr double kUnfingerHeldCost = 300.0;
constexpr double kNoCost = 1e18;

constexpr long kNodeBudget = 200000;       // combinations tried for one set, a bound for hostile songs
constexpr size_t kMaxPartners = 6;          // a note with more linked partners is left alone
constexpr size_t kMaxPartnerChoices = 64;  // ways a note's slur partners follow it, per placement

// A placement a note may take, with its price.
struct Candidate {
    PositionCandidate pos;
    double cost;
    size_t nPartnersAt;  // where its linked partners go: Variable::partnerPlaces from here on
};

bool SamePlacement(const PositionCandidate& a, const PositionCandidate& b)
{
    return a.nFinger == b.nFinger && a.nFret == b.nFret && a.nString == b.nString;
}

bool Placed(const Note* n) { return n->nString >= 0 && n->nString < kStrings && n->nFret >= 0 && n->nFret <= kMaxFret; }

// What the user fixed leaves the note's string no choice, or no choice at all.
bool StringFixed(const Note* n) { return n->nUserString != -1 || n->nUserFinger == 0; }
bool AllFixed(const Note* n) { return (n->nUserString != -1 && n->nUserFinger != -1) || n->nUserFinger == 0; }
bool UserValuesInRange(const Note* n)
{
    return (n->nUserString == -1 || (n->nUserString >= 1 && n->nUserString <= kStrings)) && n->nUserFinger >= -1 &&
           n->nUserFinger <= 4;
}

// A fault between two notes the user fixed so is the user's choice: kept, not repaired.
bool UserFixedFault(const Note* a, const Note* b, HandFault f)
{
    if (f == HandFault::SameString) return StringFixed(a) && StringFixed(b);
    return AllFixed(a) && AllFixed(b);
}

// The pairwise test of HandChecks.h for two notes at the given places, without the faults the
// user fixed.
inline HandFault FaultAt(const Note* a, const PositionCandidate& pa, const Note* b, const PositionCandidate& pb)
{
    const HandFault f = PairFault(pa, pb);
    return f != HandFault::None && UserFixedFault(a, b, f) ? HandFault::None : f;
}

// The same for two notes where they stand.
inline HandFault Fault(const Note* a, const Note* b) { return FaultAt(a, PlacementOf(a), b, PlacementOf(b)); }

// The fret under the first finger.
int HandOf(const Note* n) { return n->nFret - n->nFinger + 1; }

// A hand position the user marked holds for a re-placed note: one finger per fret from the marked
// fret, the first finger reaching one fret back and the fourth one fret on.
bool InPosition(const Note* n, int nFret, int nFinger)
{
    const int p = n->nPosition;
    if (p < 1 || p > kMaxFret) return true;
    return nFret - nFinger + 1 == p || (nFinger == 1 && nFret == p - 1) || (nFinger == 4 && nFret == p + 4);
}

// The first notes of a measure (every scan stops at 200) that stand on a string and a fret.
std::vector<Note*> PlacedNotes(const Measure* m)
{
    std::vector<Note*> out;
    int nSeen = 0;
    for (Note* n = m->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen)
        if (Placed(n)) out.push_back(n);
    return out;
}

// The placed notes sounding at time t: those starting then and those still sounding.
std::vector<Note*> SetAt(const std::vector<Note*>& notes, int t)
{
    std::vector<Note*> set;
    for (Note* n : notes)
        if (n->nStart == t || (n->nStart < t && t < NoteEnd(n))) set.push_back(n);
    return set;
}

bool SetFails(const std::vector<Note*>& set)
{
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j)
            if (SoundTogether(set[i], set[j]) && Fault(set[i], set[j]) != HandFault::None) return true;
    return false;
}

// A fault the user's fixed values leave standing: two notes on strings the user fixed to one, or
// fingers the user fixed that no string lets the hand make (neither note may lose its finger).
bool UserCaused(const Note* a, const Note* b, HandFault f)
{
    if (f == HandFault::SameString) return StringFixed(a) && StringFixed(b);
    return a->nUserFinger != -1 && b->nUserFinger != -1;
}

enum class Remaining { None, UserCaused, Other };

Remaining RemainingFaults(const std::vector<Note*>& set)
{
    Remaining r = Remaining::None;
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j) {
            if (!SoundTogether(set[i], set[j])) continue;
            const HandFault f = PairFault(PlacementOf(set[i]), PlacementOf(set[j]));
            if (f == HandFault::None) continue;
            if (!UserCaused(set[i], set[j], f)) return Remaining::Other;
            r = Remaining::UserCaused;
        }
    return r;
}

// Visits the notes of the measure before, this one and the one after, where slur and slide groups lie.
template <class Visit>
void ForLinkedMeasures(const Note* pNote, Visit&& visit)
{
    const Measure* m = pNote->pMeasure;
    for (const Measure* q : {static_cast<const Measure*>(m->pPrev), m, static_cast<const Measure*>(m->pNext)})
        if (q)
            for (Note* n = q->pFirstNote; n; n = n->pNext)
                if (n != pNote) visit(n);
}

bool SameGroup(const Note* a, const Note* b)
{
    return (a->nSlideKey != -1 && a->nSlideKey == b->nSlideKey) || (a->nSlurKey != -1 && a->nSlurKey == b->nSlurKey);
}

// A note linked to another: its slur and slide group partners on its string, and theirs in turn,
// which move with it so the group stays on one string.
struct Partner {
    Note* p;
    bool bSameFinger;  // a slide, or a note tied to it (its pitch, its slur group): one finger
};

void LinkedPartners(Note* v, std::vector<Partner>& out)
{
    out.clear();
    if (v->nSlideKey == -1 && v->nSlurKey == -1) return;
    std::vector<Note*> group{v};
    for (size_t i = 0; i < group.size(); ++i)
        ForLinkedMeasures(group[i], [&](Note* n) {
            if (Placed(n) && n->nString == v->nString && SameGroup(group[i], n) &&
                std::find(group.begin(), group.end(), n) == group.end())
                group.push_back(n);
        });
    for (size_t i = 1; i < group.size(); ++i) {
        Note* n = group[i];
        const bool bSlide = v->nSlideKey != -1 && n->nSlideKey == v->nSlideKey;
        const bool bTie = v->nSlurKey != -1 && n->nSlurKey == v->nSlurKey && n->nPitch == v->nPitch;
        out.push_back({n, (bSlide || bTie) && n->nFret > 0});
    }
}

// Where a partner may go when its note takes pos: its fret on the note's string, with the note's
// finger (one finger), or with any finger that can stop it (a slurred note of another pitch).
// Empty when it cannot follow.
std::vector<PositionCandidate> FollowPlacements(const Partner& q, const PositionCandidate& pos, Tuning tuning)
{
    const Note* p = q.p;
    std::vector<PositionCandidate> out;
    int f = p->nFret;
    if (pos.nString != p->nString) {
        if (p->nUserString != -1 || p->nFret == 0) return out;  // a fixed string, an open string: they stay
        f = FretOnString(p->nPitch, pos.nString, tuning);
        if (f < 0) return out;
    }
    auto add = [&](int nFinger) {
        if ((p->nUserFinger == -1 || p->nUserFinger == nFinger) && FingerFitsFret(nFinger, f) &&
            (nFinger < 1 || InPosition(p, f, nFinger)))
            out.push_back({nFinger, f, pos.nString});
    };
    if (f == 0) add(0);
    else if (q.bSameFinger) add(pos.nFinger);
    else if (pos.nString == p->nString) {
        add(p->nFinger);
        for (int k = 1; k <= 4; ++k)
            if (k != p->nFinger) add(k);
    } else {
        for (int k = 1; k <= 4; ++k) add(k);
    }
    return out;
}

// The rules' result, by ordinal, for what the repair changed.
class RulesResult {
public:
    explicit RulesResult(const CSong& song)
    {
        for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
            for (const Note* n = m->pFirstNote; n; n = n->pNext)
                if (n->nOrdinal >= 0) {
                    if (static_cast<size_t>(n->nOrdinal) >= m_placements.size())
                        m_placements.resize(static_cast<size_t>(n->nOrdinal) + 1, {-1, -1, -1});
                    m_placements[static_cast<size_t>(n->nOrdinal)] = PlacementOf(n);
                }
    }
    PositionCandidate Of(const Note* n) const
    {
        return n->nOrdinal >= 0 && static_cast<size_t>(n->nOrdinal) < m_placements.size()
                   ? m_placements[static_cast<size_t>(n->nOrdinal)]
                   : PlacementOf(n);
    }

private:
    std::vector<PositionCandidate> m_placements;
};

// The placed notes of every measure (placing never unplaces a note), looked up rather than gathered.
class PlacedIndex {
public:
    explicit PlacedIndex(const CSong& song)
    {
        for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext) m_notes.emplace(m, PlacedNotes(m));
    }
    const std::vector<Note*>& Of(const Measure* m) const { return m_notes.at(m); }

private:
    std::unordered_map<const Measure*, std::vector<Note*>> m_notes;
};

// Where notes go: a combination kept for later.
using Placements = std::vector<std::pair<Note*, PositionCandidate>>;

// Repairs already chosen, by the set's notes as the rules left them: a repeated passage is
// repaired the same way wherever that way passes.
using Memo = std::map<std::vector<int>, std::vector<PositionCandidate>>;

// The search for a failing set's best playable combination. One object serves a whole song, so
// its working lists keep their room from one set to the next.
class SetRepair {
public:
    SetRepair(const RulesResult& rules, const PlacedIndex& placed, Tuning tuning, Memo& memo)
        : m_rules(rules), m_placed(placed), m_tuning(tuning), m_memo(memo)
    {
    }

    // Re-places the set's notes (nTime its onset, the first for a union of sets) with the best
    // combination that passes; false, leaving them as they were, when none does. Without
    // bMayUnfinger a combination leaving notes without finger is not taken: when pDeferred is given
    // and that is the best there is, its placements go there for the last resort.
    bool Run(const std::vector<Note*>& set, int nTime, bool bMayUnfinger, Placements* pDeferred = nullptr)
    {
        if (pDeferred) pDeferred->clear();
        m_pSet = &set;
        m_nTime = m_nLastTime = nTime;
        for (const Note* n : set) m_nLastTime = std::max(m_nLastTime, n->nStart);
        m_bMayUnfinger = bMayUnfinger;
        m_bOfferUnfinger = bMayUnfinger || pDeferred;
        MarkSet();
        m_nVars = 0;
        m_bHasBefore = NeighbourHand(false, m_dBefore);
        m_bHasAfter = NeighbourHand(true, m_dAfter);
        if (!m_bHasBefore && !m_bHasAfter) m_bHasBefore = RulesHand(m_dBefore);
        if (!BuildVariables()) return false;
        BuildChecks();
        MakeMemoKey();
        if (auto it = m_memo.find(m_key); it != m_memo.end() && TakeRemembered(it->second)) return true;

        for (size_t i = 0; i < m_nVars; ++i)
            if (!PruneCandidates(i)) return false;
        // Fewer choices first: the search meets contradictions early (insertion: stable, no buffer).
        for (size_t i = 1; i < m_nVars; ++i)
            for (size_t j = i; j > 0 && m_vars[j].cands.size() < m_vars[j - 1].cands.size(); --j)
                std::swap(m_vars[j], m_vars[j - 1]);
        PrepareCompatibility();
        if (!Search(FullDomains())) return false;
        for (size_t i = 0; i < m_nVars; ++i) Assign(i, m_best[i]);
        if (!bMayUnfinger && m_dBest >= kUnfingerCost) {
            for (size_t i = 0; i < m_nVars; ++i) {
                const Variable& v = m_vars[i];
                if (pDeferred) {
                    pDeferred->push_back({v.p, PlacementOf(v.p)});
                    for (const Partner& q : v.partners) pDeferred->push_back({q.p, PlacementOf(q.p)});
                }
                Undo(i);
            }
            return false;
        }
        std::vector<PositionCandidate> chosen;
        for (const Note* n : *m_pSet) chosen.push_back(PlacementOf(n));
        m_memo[m_key] = std::move(chosen);
        return true;
    }

private:
    struct Check {
        Note* x;      // placed by the variable
        Note* o;      // sounding with x
        bool bWhole;  // the whole pairwise test; else only no shared string
        int nOwner;   // the variable that places o (its nId), or -1
        int nX;       // x among its variable's notes: 0 the note itself, k its partner k - 1
        int nO;       // o among its owner's notes, as nX
    };
    using Domain = std::uint64_t;  // bit c: candidate c is still open
    static constexpr size_t kMaxCandidates = 64;
    static constexpr size_t kMaxVariables = 12;  // a larger set is left to the last resort
    using Domains = std::array<Domain, kMaxVariables>;

    // A way the partners of a note follow it, with its price.
    struct Way {
        double dCost;
        std::array<PositionCandidate, kMaxPartners> places;
    };

    struct Variable {
        Note* p;
        std::vector<Partner> partners;  // placed with p
        std::vector<PositionCandidate> partnerPlaces;  // for each candidate, one per partner
        std::vector<Candidate> cands;   // cheapest first
        std::vector<Check> checks;  // pairs of a note it places and a note sounding with that one
        PositionCandidate old;
        std::vector<PositionCandidate> oldPartners;
        int nId;  // its index before the search reordered the variables; Check::nOwner counts these
    };

    // Ordinals run through a measure without gaps, so membership is a flag by ordinal.
    void MarkSet()
    {
        const Measure* m = m_pSet->front()->pMeasure;
        m_nFirstOrdinal = m->pFirstNote->nOrdinal;
        m_inSet.assign(static_cast<size_t>(m->pLastNote->nOrdinal - m_nFirstOrdinal) + 1, 0);
        for (const Note* n : *m_pSet) m_inSet[static_cast<size_t>(n->nOrdinal - m_nFirstOrdinal)] = 1;
    }

    bool InSet(const Note* n) const
    {
        return n->pMeasure == m_pSet->front()->pMeasure && m_inSet[static_cast<size_t>(n->nOrdinal - m_nFirstOrdinal)];
    }

    // The variable that places a note, or -1 for a note the search leaves alone.
    int OwnerOf(const Note* n) const
    {
        for (size_t i = 0; i < m_nVars; ++i) {
            if (m_vars[i].p == n) return static_cast<int>(i);
            for (const Partner& q : m_vars[i].partners)
                if (q.p == n) return static_cast<int>(i);
        }
        return -1;
    }

    bool IsVariable(const Note* n) const
    {
        // Open strings stay open where the rules chose them; what the user fixed stays fixed.
        return n->nFret > 0 && !AllFixed(n) && UserValuesInRange(n);
    }

    // False when there is nothing to choose, or too much.
    bool BuildVariables()
    {
        for (Note* n : *m_pSet) {
            if (!IsVariable(n) || OwnerOf(n) != -1) continue;
            if (m_nVars == kMaxVariables) return false;
            if (m_vars.size() == m_nVars) m_vars.emplace_back();
            Variable& v = m_vars[m_nVars];
            v.p = n;
            LinkedPartners(n, v.partners);
            if (v.partners.size() > kMaxPartners) continue;
            v.partnerPlaces.clear();
            v.cands.clear();
            v.checks.clear();
            v.old = PlacementOf(n);
            v.oldPartners.clear();
            for (const Partner& q : v.partners) v.oldPartners.push_back(PlacementOf(q.p));
            v.nId = static_cast<int>(m_nVars);
            AddCandidates(v);
            if (v.cands.empty()) continue;  // a fixed partner leaves no choice: the note is left alone
            ++m_nVars;
        }
        return m_nVars > 0;
    }

    double PlacementCost(const Note* n, const PositionCandidate& pos) const
    {
        const PositionCandidate r = m_rules.Of(n);
        double c = 0.0;
        if (pos.nString != r.nString) c += kStringChangeCost;
        if (pos.nFinger != r.nFinger) c += kFingerChangeCost;
        if (c > 0.0 && n->nStart < m_nTime && n->pMeasure == m_pSet->front()->pMeasure) c += kHeldChangeCost;
        return c;
    }

    void AddCandidate(Variable& v, const PositionCandidate& pos, double extra)
    {
        const double dCost = PlacementCost(v.p, pos) + HandMoveCost(pos) + extra;
        if (v.partners.empty()) {
            v.cands.push_back({pos, dCost, 0});
            return;
        }
        // Every way the partners can follow, one candidate each.
        std::vector<Way>& ways = m_ways;
        std::vector<Way>& next = m_nextWays;
        ways.assign(1, Way{dCost, {}});
        for (size_t k = 0; k < v.partners.size(); ++k) {
            next.clear();
            for (const PositionCandidate& follow : FollowPlacements(v.partners[k], pos, m_tuning))
                for (Way w : ways) {
                    w.places[k] = follow;
                    w.dCost += PlacementCost(v.partners[k].p, follow);
                    if (next.size() < kMaxPartnerChoices) next.push_back(w);
                }
            std::swap(ways, next);
        }
        for (const Way& w : ways) {
            v.cands.push_back({pos, w.dCost, v.partnerPlaces.size()});
            v.partnerPlaces.insert(v.partnerPlaces.end(), w.places.begin(), w.places.begin() + v.partners.size());
        }
    }

    void AddCandidates(Variable& v)
    {
        const Note* n = v.p;
        for (int s = 0; s < kStrings; ++s) {
            if (n->nUserString != -1 && s != n->nString) continue;
            const int f = FretOnString(n->nPitch, s, m_tuning);
            if (f < 0) continue;
            if (f == 0) {
                if (n->nUserFinger == -1) AddCandidate(v, {0, 0, s}, 0.0);
                continue;
            }
            // The first finger lies at most one fret behind the first fret.
            for (int k = 1; k <= 4 && k <= f + 1; ++k)
                if ((n->nUserFinger == -1 || n->nUserFinger == k) && InPosition(n, f, k)) AddCandidate(v, {k, f, s}, 0.0);
        }
        // The rules may have left the note without finger: that stays a choice.
        if (n->nFinger == -1) AddCandidate(v, v.old, 0.0);
        if (m_bOfferUnfinger && n->nFinger >= 1 && n->nUserFinger == -1)
            AddCandidate(v, {-1, n->nFret, n->nString}, kUnfingerCost + (n->nStart < m_nTime ? kUnfingerHeldCost : 0.0));
        // Cheapest first, in the order made on ties (insertion: stable, no buffer).
        for (size_t i = 1; i < v.cands.size(); ++i)
            for (size_t j = i; j > 0 && v.cands[j].cost < v.cands[j - 1].cost; --j) std::swap(v.cands[j], v.cands[j - 1]);
        // A domain holds 64; the dearest (leaving the note without finger) stays a choice.
        if (v.cands.size() > kMaxCandidates) v.cands.erase(v.cands.begin() + (kMaxCandidates - 1), v.cands.end() - 1);
    }

    // Each pair of a re-placed note and a note sounding with it must pass when both lie in the set,
    // or when it passed before; a pair failing the finger tests before, outside the set, is another
    // set's repair. No pair may come to share a string.
    void BuildChecks()
    {
        for (size_t i = 0; i < m_nVars; ++i) {
            Variable& v = m_vars[i];
            for (size_t k = 0; k <= v.partners.size(); ++k) {
                Note* x = k == 0 ? v.p : v.partners[k - 1].p;
                for (Note* o : m_placed.Of(x->pMeasure))
                    if (SoundTogether(x, o)) {
                        const int nOwner = OwnerOf(o);
                        v.checks.push_back({x, o, (InSet(x) && InSet(o)) || Fault(x, o) == HandFault::None, nOwner,
                                            static_cast<int>(k), nOwner == -1 ? -1 : IndexAmong(m_vars[nOwner], o)});
                    }
            }
        }
    }

    // The hand at the nearest onset before (after) the set with stopped notes outside it, in this
    // measure or else the neighbouring one.
    bool NeighbourHand(bool bForward, double& dHand) const
    {
        const Measure* m = m_pSet->front()->pMeasure;
        for (const Measure* q : {m, static_cast<const Measure*>(bForward ? m->pNext : m->pPrev)}) {
            if (!q) return false;
            bool bHave = false;
            int nAt = 0;
            for (const Note* n : m_placed.Of(q)) {
                if (!IsStoppedPlacement(PlacementOf(n)) || InSet(n)) continue;
                if (q == m && (bForward ? n->nStart <= m_nLastTime : n->nStart >= m_nTime)) continue;
                if (!bHave || (bForward ? n->nStart < nAt : n->nStart > nAt)) nAt = n->nStart;
                bHave = true;
            }
            if (!bHave) continue;
            double dSum = 0.0;
            int nCount = 0;
            for (const Note* n : m_placed.Of(q))
                if (n->nStart == nAt && IsStoppedPlacement(PlacementOf(n)) && !InSet(n)) {
                    dSum += HandOf(n);
                    ++nCount;
                }
            dHand = dSum / nCount;
            return true;
        }
        return false;
    }

    // Without stopped notes around, the hand the rules gave the set's stopped notes.
    bool RulesHand(double& dHand) const
    {
        double dSum = 0.0;
        int nCount = 0;
        for (const Note* n : *m_pSet) {
            const PositionCandidate r = m_rules.Of(n);
            if (IsStoppedPlacement(r)) {
                dSum += r.nFret - r.nFinger + 1;
                ++nCount;
            }
        }
        if (nCount == 0) return false;
        dHand = dSum / nCount;
        return true;
    }

    // How far a stopped placement puts the hand from the onsets before and after.
    double HandMoveCost(const PositionCandidate& pos) const
    {
        if (!IsStoppedPlacement(pos)) return 0.0;
        const double dHand = pos.nFret - pos.nFinger + 1;
        double c = 0.0;
        if (m_bHasBefore) c += kHandMoveCost * std::fabs(dHand - m_dBefore);
        if (m_bHasAfter) c += kHandMoveCost * std::fabs(dHand - m_dAfter);
        return c;
    }

    static void Put(Note* n, const PositionCandidate& pos)
    {
        n->nString = pos.nString;
        n->nFret = pos.nFret;
        n->nFinger = pos.nFinger;
    }

    void Assign(size_t i, size_t c)
    {
        Variable& v = m_vars[i];
        Put(v.p, v.cands[c].pos);
        for (size_t k = 0; k < v.partners.size(); ++k) Put(v.partners[k].p, v.partnerPlaces[v.cands[c].nPartnersAt + k]);
    }

    void Undo(size_t i)
    {
        Variable& v = m_vars[i];
        Put(v.p, v.old);
        for (size_t k = 0; k < v.partners.size(); ++k) Put(v.partners[k].p, v.oldPartners[k]);
    }

    static int IndexAmong(const Variable& v, const Note* n)
    {
        if (v.p == n) return 0;
        for (size_t k = 0; k < v.partners.size(); ++k)
            if (v.partners[k].p == n) return static_cast<int>(k) + 1;
        return -1;
    }

    // Where candidate c of variable i puts its note number k (0 the note, k its partner k - 1).
    const PositionCandidate& PlaceOf(size_t i, size_t c, int k) const
    {
        const Variable& v = m_vars[i];
        return k == 0 ? v.cands[c].pos : v.partnerPlaces[v.cands[c].nPartnersAt + static_cast<size_t>(k) - 1];
    }

    static bool Allows(const Check& c, HandFault f)
    {
        return f == HandFault::None || (!c.bWhole && f != HandFault::SameString);
    }

    // The check with the notes where they stand.
    static bool Passes(const Check& c) { return Allows(c, Fault(c.x, c.o)); }

    // Keeps the candidates of variable i that pass against every note no other variable places.
    bool PruneCandidates(size_t i)
    {
        Variable& v = m_vars[i];
        size_t nKept = 0;
        for (size_t c = 0; c < v.cands.size(); ++c) {
            bool bPasses = true;
            for (const Check& k : v.checks) {
                if (k.nOwner != -1 && k.nOwner != v.nId) continue;
                const PositionCandidate& po = k.nOwner == -1 ? PlacementOf(k.o) : PlaceOf(i, c, k.nO);
                if (!Allows(k, FaultAt(k.x, PlaceOf(i, c, k.nX), k.o, po))) {
                    bPasses = false;
                    break;
                }
            }
            if (bPasses) {
                v.cands[nKept++] = v.cands[c];
            }
        }
        v.cands.resize(nKept);
        return nKept > 0;
    }

    // The checks between each two variables, and room for which of their candidates pass together.
    void PrepareCompatibility()
    {
        const size_t n = m_nVars;
        m_nStride = 0;
        for (size_t i = 0; i < n; ++i) m_nStride = std::max(m_nStride, m_vars[i].cands.size());
        m_pairList.clear();
        m_pairBegin.assign(n * n + 1, 0);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) {
                m_pairBegin[i * n + j] = m_pairList.size();
                if (j <= i) continue;
                for (const Check& k : m_vars[i].checks)
                    if (k.nOwner == m_vars[j].nId) m_pairList.push_back({&k, false});
                for (const Check& k : m_vars[j].checks)
                    if (k.nOwner == m_vars[i].nId) m_pairList.push_back({&k, true});
            }
        m_pairBegin[n * n] = m_pairList.size();
        m_compat.resize(n * n * m_nStride);
        m_rowDone.assign(n * m_nStride, 0);
    }

    // The candidates of every later variable j that pass with candidate c of variable i, worked out
    // when the search first needs them.
    const Domain* CompatibleRow(size_t i, size_t c)
    {
        const size_t n = m_nVars;
        Domain* row = &m_compat[(i * m_nStride + c) * n];
        if (m_rowDone[i * m_nStride + c]) return row;
        m_rowDone[i * m_nStride + c] = 1;
        for (size_t j = i + 1; j < n; ++j) {
            const auto* first = m_pairList.data() + m_pairBegin[i * n + j];
            const auto* last = m_pairList.data() + m_pairBegin[i * n + j + 1];
            if (first == last) {
                row[j] = FullDomain(j);
                continue;
            }
            row[j] = 0;
            for (size_t cj = 0; cj < m_vars[j].cands.size(); ++cj) {
                bool bPasses = true;
                for (const auto* it = first; it != last && bPasses; ++it) {
                    const Check& k = *it->first;
                    const bool bOfJ = it->second;
                    const PositionCandidate& px = bOfJ ? PlaceOf(j, cj, k.nX) : PlaceOf(i, c, k.nX);
                    const PositionCandidate& po = bOfJ ? PlaceOf(i, c, k.nO) : PlaceOf(j, cj, k.nO);
                    bPasses = Allows(k, FaultAt(k.x, px, k.o, po));
                }
                if (bPasses) row[j] |= Domain{1} << cj;
            }
        }
        return row;
    }

    Domain FullDomain(size_t i) const
    {
        const size_t n = m_vars[i].cands.size();
        return n >= kMaxCandidates ? ~Domain{0} : (Domain{1} << n) - 1;
    }

    Domains FullDomains() const
    {
        Domains d{};
        for (size_t i = 0; i < m_nVars; ++i) d[i] = FullDomain(i);
        return d;
    }

    double Cheapest(size_t i, Domain d) const { return m_vars[i].cands[static_cast<size_t>(std::countr_zero(d))].cost; }

    bool Search(const Domains& domains)
    {
        m_dBest = kNoCost;
        m_nNodes = 0;
        m_choice.assign(m_nVars, 0);
        Visit(0, 0.0, domains);
        return m_dBest < kNoCost;
    }

    // A repeated passage: the choice made for an identical set, where it still passes here.
    bool TakeRemembered(const std::vector<PositionCandidate>& chosen)
    {
        size_t nAssigned = 0;
        bool bPasses = true;
        for (; nAssigned < m_nVars && bPasses; ++nAssigned) {
            const Variable& v = m_vars[nAssigned];
            const auto it = std::find(m_pSet->begin(), m_pSet->end(), v.p);
            const PositionCandidate& want = chosen[static_cast<size_t>(it - m_pSet->begin())];
            const auto c = std::find_if(v.cands.begin(), v.cands.end(),
                                        [&](const Candidate& k) { return SamePlacement(k.pos, want); });
            if (c == v.cands.end()) break;
            Assign(nAssigned, static_cast<size_t>(c - v.cands.begin()));
        }
        bPasses = nAssigned == m_nVars;
        for (size_t i = 0; i < m_nVars && bPasses; ++i)
            for (const Check& k : m_vars[i].checks) bPasses = bPasses && Passes(k);
        if (!bPasses)
            while (nAssigned > 0) Undo(--nAssigned);
        return bPasses;
    }

    // Depth-first over the variables, cheapest candidates first; each choice narrows the later
    // variables' domains to what passes with it, and a branch ends when a domain empties or the
    // cheapest completion cannot beat the best combination found.
    void Visit(size_t i, double dCost, const Domains& domains)
    {
        if (++m_nNodes > kNodeBudget) return;
        if (i == m_nVars) {
            if (dCost < m_dBest) {
                m_dBest = dCost;
                m_best = m_choice;
            }
            return;
        }
        double dRest = 0.0;
        for (size_t j = i + 1; j < m_nVars; ++j) dRest += Cheapest(j, domains[j]);
        Domains next = domains;
        for (Domain d = domains[i]; d; d &= d - 1) {
            const size_t c = static_cast<size_t>(std::countr_zero(d));
            const double dWith = dCost + m_vars[i].cands[c].cost;
            if (dWith + dRest >= m_dBest) break;  // cheapest first: the rest cannot win either
            const Domain* row = CompatibleRow(i, c);
            bool bDead = false;
            for (size_t j = i + 1; j < m_nVars && !bDead; ++j) {
                next[j] = domains[j] & row[j];
                bDead = next[j] == 0;
            }
            if (bDead) continue;
            m_choice[i] = c;
            Visit(i + 1, dWith, next);
        }
    }

    // The set as the rules left it: pitches, times, the rules' places and what the user fixed.
    void MakeMemoKey()
    {
        std::vector<int>& key = m_key;
        key.assign(1, m_bMayUnfinger ? 1 : 0);
        for (const Note* n : *m_pSet) {
            const PositionCandidate r = m_rules.Of(n);
            const bool bVar = OwnerOf(n) != -1;
            const PositionCandidate now = PlacementOf(n);
            key.insert(key.end(), {n->nPitch, n->nDuration, n->nStart - m_nTime, r.nString, r.nFret, r.nFinger,
                                   n->nUserString, n->nUserFinger, n->nPosition, bVar ? 1 : 0, bVar ? 0 : now.nString,
                                   bVar ? 0 : now.nFinger});
        }
    }

    const RulesResult& m_rules;
    const PlacedIndex& m_placed;
    Tuning m_tuning;
    Memo& m_memo;
    const std::vector<Note*>* m_pSet = nullptr;
    int m_nTime = 0;      // the set's onset: the first, for a cluster of sets
    int m_nLastTime = 0;  // the latest onset of a note of the set
    bool m_bMayUnfinger = false;
    bool m_bOfferUnfinger = false;
    std::vector<char> m_inSet;  // by ordinal from m_nFirstOrdinal: MarkSet
    int m_nFirstOrdinal = 0;
    std::vector<Variable> m_vars;  // the first m_nVars are this set's
    size_t m_nVars = 0;
    std::vector<Way> m_ways, m_nextWays;
    std::vector<int> m_key;
    size_t m_nStride = 0;                     // the most candidates of one variable
    std::vector<std::pair<const Check*, bool>> m_pairList;  // the checks between variables i < j (true: of j) ...
    std::vector<size_t> m_pairBegin;          // ... from [i * n + j] to [i * n + j + 1]
    std::vector<Domain> m_compat;             // [(i * stride + ci) * n + j]: CompatibleRow
    std::vector<char> m_rowDone;              // [i * stride + ci]
    bool m_bHasBefore = false, m_bHasAfter = false;
    double m_dBefore = 0.0, m_dAfter = 0.0;
    std::vector<size_t> m_choice, m_best;
    double m_dBest = kNoCost;
    long m_nNodes = 0;
};

// The last resort where not even leaving notes without finger passes the search: every finger
// fault loses the finger of its note that can give it up, the later one first.
void UnfingerFaults(const std::vector<Note*>& set)
{
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j) {
            Note* a = set[i];
            Note* b = set[j];
            const HandFault f = SoundTogether(a, b) ? Fault(a, b) : HandFault::None;
            if (f == HandFault::None || f == HandFault::SameString) continue;
            Note* pLater = a->nStart > b->nStart ? a : b;
            Note* pEarlier = pLater == a ? b : a;
            Note* pGive = pLater->nUserFinger == -1 ? pLater : pEarlier;
            if (pGive->nUserFinger != -1) continue;  // a finger the user fixed stays
            pGive->nFinger = -1;
            std::vector<Partner> partners;
            LinkedPartners(pGive, partners);
            for (const Partner& q : partners)
                if (q.bSameFinger && q.p->nUserFinger == -1) q.p->nFinger = -1;
        }
}

// The failing set k with every failing set linked to it by a shared note; empty when set k passes,
// stands alone, or the union is too large to search.
std::vector<Note*> FailingCluster(const std::vector<Note*>& notes, const std::vector<std::vector<Note*>>& sets,
                                  const std::vector<bool>& bFails, size_t k0)
{
    constexpr size_t kMaxCluster = 10;
    if (!bFails[k0]) return {};
    std::vector<Note*> cluster = sets[k0];
    std::vector<bool> bTaken(sets.size());
    bTaken[k0] = true;
    for (bool bGrew = true; bGrew && cluster.size() <= kMaxCluster;) {
        bGrew = false;
        for (size_t k = 0; k < sets.size(); ++k) {
            if (bTaken[k] || !bFails[k]) continue;
            const bool bShares = std::any_of(sets[k].begin(), sets[k].end(), [&](const Note* n) {
                return std::find(cluster.begin(), cluster.end(), n) != cluster.end();
            });
            if (!bShares) continue;
            bTaken[k] = bGrew = true;
            for (Note* n : sets[k])
                if (std::find(cluster.begin(), cluster.end(), n) == cluster.end()) cluster.push_back(n);
        }
    }
    if (cluster.size() > kMaxCluster || cluster.size() == sets[k0].size()) return {};
    // In list order, as a set is.
    std::vector<Note*> ordered;
    for (Note* n : notes)
        if (std::find(cluster.begin(), cluster.end(), n) != cluster.end()) ordered.push_back(n);
    return ordered;
}

// Takes a combination kept for a set where it still passes as the search would check it: every
// pair of a note it places and a note sounding with that one passes when both lie in the set or
// when it passed before, and none comes to share a string. False, changing nothing, otherwise.
bool TakeIfStillPasses(const Placements& kept, const std::vector<Note*>& set, const PlacedIndex& placed)
{
    auto inSet = [&](const Note* n) { return std::find(set.begin(), set.end(), n) != set.end(); };
    auto touched = [&](const Note* n) {
        return std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == n; });
    };
    struct Pair {
        Note* x;
        const Note* o;
        bool bWhole;
    };
    std::vector<Pair> pairs;
    for (const auto& [x, pos] : kept)
        for (const Note* o : placed.Of(x->pMeasure))
            if (SoundTogether(x, o) && !(touched(o) && o < x))  // a pair of two placed notes once
                pairs.push_back({x, o, (inSet(x) && inSet(o)) || Fault(x, o) == HandFault::None});
    Placements old;
    for (const auto& [x, pos] : kept) {
        old.push_back({x, PlacementOf(x)});
        x->nString = pos.nString;
        x->nFret = pos.nFret;
        x->nFinger = pos.nFinger;
    }
    for (const Pair& p : pairs) {
        const HandFault f = Fault(p.x, p.o);
        if (f != HandFault::None && (p.bWhole || f == HandFault::SameString)) {
            for (const auto& [x, pos] : old) {
                x->nString = pos.nString;
                x->nFret = pos.nFret;
                x->nFinger = pos.nFinger;
            }
            return false;
        }
    }
    return true;
}

std::vector<int> Onsets(const std::vector<Note*>& notes)
{
    std::vector<int> out;
    for (const Note* n : notes)
        if (out.empty() || out.back() != n->nStart) out.push_back(n->nStart);
    return out;
}

void RepairMeasure(Measure* m, const PlacedIndex& placed, SetRepair& search, RepairStats& stats)
{
    const std::vector<Note*>& notes = placed.Of(m);
    const std::vector<int> onsets = Onsets(notes);  // the notes are in onset order
    std::vector<std::vector<Note*>> sets;  // who sounds when does not change, only where
    for (int t : onsets) sets.push_back(SetAt(notes, t));
    std::vector<bool> bFailed(onsets.size());
    for (size_t k = 0; k < onsets.size(); ++k) bFailed[k] = SetFails(sets[k]);

    // Each set in time order. A repair leaves its set passing and breaks no pair that passed, so
    // the faults only fall. Where the best combination leaves notes without finger, it is kept
    // aside until every other repair has been tried.
    std::vector<Placements> deferred(onsets.size());
    for (size_t k = 0; k < onsets.size(); ++k)
        if (SetFails(sets[k])) search.Run(sets[k], onsets[k], false, &deferred[k]);

    // Failing sets that share notes may need to change together: their union is searched at once.
    std::vector<bool> bFails(onsets.size());
    for (size_t k = 0; k < onsets.size(); ++k) bFails[k] = SetFails(sets[k]);
    std::vector<std::vector<Note*>> tried;
    for (size_t k = 0; k < onsets.size(); ++k) {
        if (!bFails[k]) continue;
        const std::vector<Note*> cluster = FailingCluster(notes, sets, bFails, k);
        if (cluster.empty() || std::find(tried.begin(), tried.end(), cluster) != tried.end()) continue;
        if (search.Run(cluster, onsets[k], false))
            for (size_t j = 0; j < onsets.size(); ++j) bFails[j] = SetFails(sets[j]);
        else
            tried.push_back(cluster);
    }

    // The last resort: notes that cannot be played are left without finger.
    std::vector<bool> bUnplayable(onsets.size());
    for (size_t k = 0; k < onsets.size(); ++k) {
        const std::vector<Note*>& set = sets[k];
        if (!SetFails(set)) continue;
        bUnplayable[k] = true;
        // What the set's own search found stands where it still passes.
        if (!deferred[k].empty() && TakeIfStillPasses(deferred[k], set, placed)) {
            if (!SetFails(set)) continue;
        }
        if (!search.Run(set, onsets[k], true)) UnfingerFaults(set);
    }
    for (size_t k = 0; k < onsets.size(); ++k) {
        const Remaining r = RemainingFaults(sets[k]);
        if (bFailed[k]) {
            ++stats.nFailingSets;
            if (r == Remaining::Other) ++stats.nUnresolvedSets;
            else if (bUnplayable[k]) ++stats.nUnplayableSets;
            else if (r == Remaining::None) ++stats.nRepairedSets;
        }
        if (r == Remaining::UserCaused) ++stats.nUserFixedSets;
    }
}

}  // namespace

void RepairSong(CSong* pSong, RepairStats* pStats)
{
    const RulesResult rules(*pSong);
    const PlacedIndex placed(*pSong);
    Memo memo;
    RepairStats stats;
    SetRepair search(rules, placed, pSong->m_nTuning, memo);
    for (Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) RepairMeasure(m, placed, search, stats);
    for (const Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            const PositionCandidate r = rules.Of(n);
            if (!SamePlacement(r, PlacementOf(n))) ++stats.nChangedNotes;
            if (r.nFinger != -1 && n->nFinger == -1) ++stats.nUnfingeredNotes;
        }
    if (pStats) *pStats = stats;
}

int CountFailingSets(const CSong& song)
{
    int nCount = 0;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext) {
        const std::vector<Note*> notes = PlacedNotes(m);
        for (int t : Onsets(notes)) nCount += SetFails(SetAt(notes, t)) ? 1 : 0;
    }
    return nCount;
}

}  // namespace Fingering
