/*
 * Looks up commands and messages in a class's table, then in its base tables, and runs the handler
 * it finds. CCmdUI uses the same lookup to decide whether a command is enabled.
 */
#include "CmdTarget.h"

const MessageMap* CCmdTarget::GetMessageMap() const
{
    static const MessageMap map{nullptr, {}};
    return &map;
}

const MessageEntry* CCmdTarget::FindEntry(MessageEntry::Kind kind, UINT nId) const
{
    // The most derived table is searched first, so its entry for an ID hides a base class's entry.
    for (const MessageMap* map = GetMessageMap(); map; map = map->pBase)
        for (const MessageEntry& e : map->entries)
            if (e.kind == kind && e.nFirst <= nId && nId <= e.nLast) return &e;
    return nullptr;
}

const MessageEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    return FindEntry(MessageEntry::Kind::Message, message);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    const bool bUpdate = nCode == CN_UPDATE_COMMAND_UI;
    const MessageEntry* e = FindEntry(bUpdate ? MessageEntry::Kind::UpdateCommandUI : MessageEntry::Kind::Command, nID);
    if (!e) return FALSE;
    // A probe only reports that the handler exists.
    if (nCode != CN_COMMAND_PROBE) e->pfnCall(this, nID, 0, 0, pCmdUI);
    return TRUE;
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget)
{
    m_bEnableChanged = FALSE;
    if (pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this)) {
        // An update handler that ran without calling Enable leaves the command enabled.
        if (!m_bEnableChanged) m_bEnabled = TRUE;
        return;
    }
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND_PROBE, nullptr));
}
