/*
 * Builds the main window's menu, keyboard accelerators, standard tool bar, measure bar layout and
 * the status-bar prompts of its commands, and registers each under its resource or command id so
 * the frame and its bars can load them by that id later. All of the work runs inside
 * std::call_once. CMainFrame's constructor can therefore call it for every frame it builds, and
 * the resources exist before the frame's OnCreate loads the menu, the IDR_MAINFRAME tool bar and
 * the IDD_MEASURE_BAR layout. Every visible text comes from the texts catalogue through Get().
 */
#include "frame/FrameResources.h"

#include <mutex>

#include "frame/MeasureBar.h"
#include "res/Ids.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/WinUser.h"
#include "res/Texts.h"

void RegisterFrameResources()
{
    // A function-local once_flag makes a second or concurrent call return without registering
    // anything twice.
    static std::once_flag once;
    std::call_once(once, [] {
        // Top-level entries with id 0 carry a list of items that opens as a submenu, and the empty
        // entries sit between groups. The sample entry is the fourth top-level item, and
        // CMainFrame::OnCreate replaces it by that position (kSamplePosition = 3).
        RegisterMenuResource(IDR_MAINFRAME, {
            {txtMenuFile.Get(), 0, {
                {txtMenuFileNew.Get(), ID_FILE_NEW, {}},
                {txtMenuFileOpen.Get(), ID_FILE_OPEN, {}},
                {txtMenuFileSave.Get(), ID_FILE_SAVE, {}},
                {txtMenuFileSaveAs.Get(), ID_FILE_SAVE_AS, {}},
                {txtMenuFileImportXml.Get(), ID_FILE_IMPORT_XML, {}},
                {txtMenuFileExportXml.Get(), ID_FILE_EXPORT_XML, {}},
                {},
                {txtMenuRecentFiles.Get(), ID_FILE_MRU_FILE1, {}},
                {},
                {txtMenuFileExit.Get(), ID_APP_EXIT, {}},
            }},
            {txtMenuEdit.Get(), 0, {
                {txtMenuEditUndo.Get(), ID_EDIT_UNDO, {}},
                {txtMenuEditRedo.Get(), ID_EDIT_REDO, {}},
            }},
            {txtMenuView.Get(), 0, {
                {txtMenuViewToolBar.Get(), ID_VIEW_TOOLBAR, {}},
                {txtMenuViewStatusBar.Get(), ID_VIEW_STATUS_BAR, {}},
            }},
            {txtMenuSampleResource.Get(), ID_SAMPLE_RESOURCE_ITEM, {}},
            {txtMenuHelp.Get(), 0, {
                {txtMenuHelpTopics.Get(), ID_HELP_FINDER, {}},
                {},
                {txtMenuHelpAbout.Get(), ID_APP_ABOUT, {}},
            }},
        });
        // Ctrl+Y and Ctrl+Shift+Z both give redo. The six measure keys send ID_KEY_MEASURE_*
        // commands. The frame catches these as one range from ID_KEY_MEASURE_PREV to
        // ID_KEY_MEASURE_LAST, so those ids must stay inside that range.
        RegisterAcceleratorResource(IDR_MAINFRAME, {
            {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
            {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
            {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
            {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
            {FVIRTKEY | FCONTROL, 'Y', ID_EDIT_REDO},
            {FVIRTKEY | FCONTROL | FSHIFT, 'Z', ID_EDIT_REDO},
            {FVIRTKEY, VK_F1, ID_HELP},
            {FVIRTKEY | FSHIFT, VK_F1, ID_CONTEXT_HELP},
            {FVIRTKEY, VK_F6, ID_NEXT_PANE},
            {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
            {FVIRTKEY, VK_SPACE, ID_PLAY_OR_PAUSE},
            {FVIRTKEY, VK_ESCAPE, ID_STOP},
            {FVIRTKEY, VK_LEFT, ID_KEY_MEASURE_PREV},
            {FVIRTKEY, VK_RIGHT, ID_KEY_MEASURE_NEXT},
            {FVIRTKEY, VK_PRIOR, ID_KEY_MEASURE_PAGE_PREV},
            {FVIRTKEY, VK_NEXT, ID_KEY_MEASURE_PAGE_NEXT},
            {FVIRTKEY, VK_HOME, ID_KEY_MEASURE_FIRST},
            {FVIRTKEY, VK_END, ID_KEY_MEASURE_LAST},
        });
        // Buttons appear in this order, and ID_SEPARATOR leaves a gap. CMainFrame::OnCreate loads
        // this list with LoadToolBar(IDR_MAINFRAME).
        RegisterToolBarResource(IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_APP_ABOUT, ID_CONTEXT_HELP});
        // The bar is 186 by 14 in the layout's own units. The label spans x 4..36 and the scroll
        // bar spans 41..183 to its right. CMainFrame::MeasureScrollBar finds the scroll bar by
        // IDC_MEASURE_SCROLL.
        RegisterDialogBarResource(IDD_MEASURE_BAR, {186, 14, {
            {DialogControl::Kind::HScrollBar, IDC_MEASURE_SCROLL, 41, 2, 142, 11, {}},
            {DialogControl::Kind::StaticRight, IDC_MEASURE_LABEL, 4, 4, 32, 8, txtMeasureBarLabel.Get()},
        }});
        // Prompts for the commands on the menu and the standard tool bar.
        RegisterCommandString(ID_FILE_NEW, txtCmdNew.Get());
        RegisterCommandString(ID_FILE_OPEN, txtCmdOpen.Get());
        RegisterCommandString(ID_FILE_SAVE, txtCmdSave.Get());
        RegisterCommandString(ID_FILE_SAVE_AS, txtCmdSaveAs.Get());
        RegisterCommandString(ID_FILE_IMPORT_XML, txtCmdImportXml.Get());
        RegisterCommandString(ID_FILE_EXPORT_XML, txtCmdExportXml.Get());
        RegisterCommandString(ID_FILE_MRU_FILE1, txtCmdOpenRecent.Get());
        RegisterCommandString(ID_APP_EXIT, txtCmdExit.Get());
        RegisterCommandString(ID_EDIT_UNDO, txtCmdUndo.Get());
        RegisterCommandString(ID_EDIT_REDO, txtCmdRedo.Get());
        RegisterCommandString(ID_APP_ABOUT, txtCmdAbout.Get());
        RegisterCommandString(ID_CONTEXT_HELP, txtCmdContextHelp.Get());
        RegisterCommandString(ID_HELP_FINDER, txtCmdHelpGuide.Get());
        // Every command tells in the status bar, and to context help, what it does.
        static const struct { UINT nID; const ScrambledText* pText; } kPrompts[] = {
            {ID_PLAY, &txtCmdPlay}, {ID_PLAY_RANGE, &txtCmdPlayRange}, {ID_PLAYLIST, &txtCmdPlaylist},
            {ID_PAUSE, &txtCmdPause}, {ID_STOP, &txtCmdStop}, {ID_TUNING, &txtCmdTuning},
            {ID_KEY_SIGNATURE, &txtCmdKeySignature}, {ID_TIME_SIGNATURE, &txtCmdTimeSignature},
            {ID_TEMPO, &txtCmdTempo}, {ID_INSTRUMENT, &txtCmdInstrument}, {ID_CAPO, &txtCmdCapo},
            {ID_DELETE_MEASURES, &txtCmdDeleteMeasures}, {ID_INSERT_MEASURE, &txtCmdInsertMeasure},
            {ID_COPY_MEASURES, &txtCmdCopyMeasures}, {ID_MOVE_MEASURES, &txtCmdMoveMeasures},
            {ID_NEXT_MEASURE_PREVIEW, &txtCmdNextMeasure}, {ID_SHARP, &txtCmdSharp}, {ID_FLAT, &txtCmdFlat},
            {ID_NATURAL, &txtCmdNatural}, {ID_NO_ACCIDENTAL, &txtCmdNoAccidental},
            {ID_LENGTH_CLEAR, &txtCmdLengthClear}, {ID_LENGTH_2, &txtCmdLength2}, {ID_LENGTH_4, &txtCmdLength4},
            {ID_LENGTH_8, &txtCmdLength8}, {ID_LENGTH_16, &txtCmdLength16}, {ID_LENGTH_32, &txtCmdLength32},
            {ID_TRIPLET, &txtCmdTriplet}, {ID_HAND_POSITION, &txtCmdHandPosition},
            {ID_UNFINGERED_NOTES, &txtCmdUnfingered}, {ID_SAMPLE_SONG, &txtCmdSampleSong},
            {ID_VIEW_TOOLBAR, &txtCmdViewToolBar}, {ID_VIEW_STATUS_BAR, &txtCmdViewStatusBar},
        };
        // Same registration as above, driven by the table of the program's own commands.
        for (const auto& p : kPrompts) RegisterCommandString(p.nID, p.pText->Get());
        // Recent-file entries 2 through 4 share the first entry's prompt. This loop assumes their
        // ids follow ID_FILE_MRU_FILE1 one by one up to ID_FILE_MRU_FILE4.
        for (UINT nID = ID_FILE_MRU_FILE1 + 1; nID <= ID_FILE_MRU_FILE4; ++nID) RegisterCommandString(nID, txtCmdOpenRecent.Get());
        // The status bar's indicator panes use these ids (kIndicators in MainFrame.cpp), and the
        // registered strings are their texts.
        RegisterCommandString(ID_INDICATOR_KANA, txtIndicatorKana.Get());
        RegisterCommandString(ID_INDICATOR_CAPS, txtIndicatorCaps.Get());
        RegisterCommandString(ID_INDICATOR_NUM, txtIndicatorNum.Get());
        RegisterCommandString(ID_INDICATOR_SCRL, txtIndicatorScrl.Get());
    });
}
