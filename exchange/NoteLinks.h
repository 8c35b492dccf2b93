#pragma once
// Slur and slide groups from links between touching notes, kept within what a group value can
// name: one measure and the next.
#include <functional>
#include <map>

#include "song/NoteGroups.h"

class GroupLinker {
public:
    // pField: &Note::chSlurGroup or &Note::chSlideGroup. startOf: a note's start in song ticks.
    GroupLinker(GroupField pField, std::function<long long(const Note*)> startOf)
        : m_pField(pField), m_startOf(std::move(startOf))
    {
    }
    // Puts a and b into one group.
    void Link(Note* a, Note* b);
    // Writes the group values; returns how many notes were left out of their group (a group would
    // reach a third measure, or a measure ran out of values).
    int Assign();

private:
    Note* Root(Note* n);
    GroupField m_pField;
    std::function<long long(const Note*)> m_startOf;
    std::map<Note*, Note*> m_parent;
};
