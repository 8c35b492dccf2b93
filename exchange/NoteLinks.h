#pragma once
// Slur and slide groups from links between pairs of notes, kept within what a group value can
// name: one measure and the next.
#include <map>
#include <vector>

#include "song/Song.h"

class GroupLinker {
public:
    // pField: &Note::chSlurGroup or &Note::chSlideGroup.
    explicit GroupLinker(std::int8_t Note::*pField) : m_pField(pField) {}
    // Records that b follows a in one group. False when either already has a partner that way.
    bool Link(Note* a, Note* b);
    // Writes the group values; returns how many links could not be recorded.
    int Assign();

private:
    std::int8_t Note::*m_pField;
    std::map<Note*, Note*> m_next, m_prev;
};
