#pragma once
// The program's numbers, each defined once: commands, controls, resources and the messages the
// player posts to the view. (The platform's standard commands, such as ID_FILE_NEW, live with the
// platform layer.)
#include "platform/core/WinTypes.h"

// Commands: play bar.
constexpr UINT ID_PLAY = 310;
constexpr UINT ID_PLAY_RANGE = 311;
constexpr UINT ID_STOP = 312;
constexpr UINT ID_PAUSE = 313;
constexpr UINT ID_PLAYLIST = 314;
// Song bar.
constexpr UINT ID_TUNING = 324;
constexpr UINT ID_KEY_SIGNATURE = 325;
constexpr UINT ID_TIME_SIGNATURE = 326;
constexpr UINT ID_TEMPO = 327;
constexpr UINT ID_INSTRUMENT = 328;
constexpr UINT ID_CAPO = 329;
// Measure bar.
constexpr UINT ID_NEXT_MEASURE_PREVIEW = 335;
constexpr UINT ID_MOVE_MEASURES = 336;
constexpr UINT ID_COPY_MEASURES = 337;
constexpr UINT ID_INSERT_MEASURE = 338;
constexpr UINT ID_DELETE_MEASURES = 339;
// The menu resource's sample item, replaced by ID_SAMPLE_SONG when the frame is created.
constexpr UINT ID_SAMPLE_RESOURCE_ITEM = 348;
// Note bar.
constexpr UINT ID_UNFINGERED_NOTES = 353;
constexpr UINT ID_HAND_POSITION = 354;
constexpr UINT ID_TRIPLET = 355;
constexpr UINT ID_LENGTH_32 = 356;
constexpr UINT ID_LENGTH_16 = 357;
constexpr UINT ID_LENGTH_8 = 358;
constexpr UINT ID_LENGTH_4 = 359;
constexpr UINT ID_LENGTH_2 = 360;
constexpr UINT ID_LENGTH_CLEAR = 361;
constexpr UINT ID_NO_ACCIDENTAL = 362;
constexpr UINT ID_NATURAL = 363;
constexpr UINT ID_FLAT = 364;
constexpr UINT ID_SHARP = 365;
constexpr UINT ID_SAMPLE_SONG = 366;
// MusicXML import and export (File menu).
constexpr UINT ID_FILE_IMPORT_XML = 380;
constexpr UINT ID_FILE_EXPORT_XML = 381;
// Keys without a button of their own: Space plays or pauses; the arrows, Page Up/Down, Home and
// End step through the measures as the measure bar's scroll bar does.
constexpr UINT ID_PLAY_OR_PAUSE = 370;
constexpr UINT ID_KEY_MEASURE_PREV = 371;
constexpr UINT ID_KEY_MEASURE_NEXT = 372;
constexpr UINT ID_KEY_MEASURE_PAGE_PREV = 373;
constexpr UINT ID_KEY_MEASURE_PAGE_NEXT = 374;
constexpr UINT ID_KEY_MEASURE_FIRST = 375;
constexpr UINT ID_KEY_MEASURE_LAST = 376;
// Recent files: the File menu's last songs opened or saved, newest first.
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_FILE4 = 57619;
constexpr int kRecentFileCount = ID_FILE_MRU_FILE4 - ID_FILE_MRU_FILE1 + 1;

// Controls.
constexpr UINT IDC_MEASURE_SCROLL = 1062;  // the measure bar's scroll bar
constexpr UINT IDC_MEASURE_LABEL = 1065;   // and its label

// Resources.
constexpr int IDR_MAINFRAME = 128;        // icon, menu, accelerators and the standard tool-bar strip
constexpr int IDB_GUITAR_BODY = 144;      // 461 x 338
constexpr int IDB_GUITAR_HEAD = 145;      // 184 x 108
constexpr int IDD_MEASURE_BAR = 145;      // the measure bar's template
constexpr int IDB_NOTATION = 155;         // 106 x 145: clef, digits, sharp, flat
constexpr int IDB_WARNING = 166;          // 32 x 32
constexpr int IDB_RETURN_HINT = 167;      // 180 x 35
constexpr int IDB_PLAY_BAR = 170;         // tool-bar strips, 16 x 15 a button
constexpr int IDB_SONG_BAR = 171;
constexpr int IDB_MEASURE_EDIT_BAR = 172;
constexpr int IDB_NOTE_BAR = 173;
constexpr int IDR_SAMPLE_SONG = 175;      // type SONG

// Dialogs. Every dialog's template is built in memory; the number its constructor passes is never
// looked up.
constexpr UINT IDD_IN_MEMORY = 1;
// The note warning notice.
constexpr UINT IDC_WARNING_PICTURE = 300;
constexpr UINT IDC_WARNING_TEXT = 301;
// The note-properties dialog: three radio groups, each framed by its group box, then the hand
// position, the two marks.
constexpr UINT IDC_FINGER_GROUP = 235;
constexpr UINT IDC_FINGER_NONE = 236;
constexpr UINT IDC_FINGER_OPEN = 237;
constexpr UINT IDC_FINGER_1 = 238;
constexpr UINT IDC_FINGER_2 = 239;
constexpr UINT IDC_FINGER_3 = 240;
constexpr UINT IDC_FINGER_4 = 241;
constexpr UINT IDC_STRING_GROUP = 242;
constexpr UINT IDC_STRING_NONE = 243;
constexpr UINT IDC_STRING_1 = 244;
constexpr UINT IDC_STRING_2 = 245;
constexpr UINT IDC_STRING_3 = 246;
constexpr UINT IDC_STRING_4 = 247;
constexpr UINT IDC_STRING_5 = 248;
constexpr UINT IDC_STRING_6 = 249;
constexpr UINT IDC_HARMONIC_GROUP = 250;
constexpr UINT IDC_HARMONIC_NONE = 251;
constexpr UINT IDC_HARMONIC_FRET3 = 252;
constexpr UINT IDC_HARMONIC_FRET4 = 253;
constexpr UINT IDC_HARMONIC_FRET5 = 254;
constexpr UINT IDC_HARMONIC_FRET7 = 255;
constexpr UINT IDC_HARMONIC_FRET9 = 256;
constexpr UINT IDC_HARMONIC_FRET12 = 257;
constexpr UINT IDC_POSITION_LABEL = 258;
constexpr UINT IDC_POSITION = 259;
constexpr UINT IDC_POSITION_SPIN = 260;
constexpr UINT IDC_STACCATO = 261;
constexpr UINT IDC_HALF_SPEED = 262;
// The note-link dialog.
constexpr UINT IDC_LINK_GROUP = 181;
constexpr UINT IDC_LINK_SLUR = 182;
constexpr UINT IDC_LINK_SLIDE = 183;
constexpr UINT IDC_LINK_REMOVE = 184;
// The MusicXML import options and the part choice.
constexpr UINT IDC_XML_FINGERING = 280;
constexpr UINT IDC_XML_PART_PROMPT = 281;
constexpr UINT IDC_XML_PART_LIST = 282;

// The song-settings dialogs: capo, time signature, instrument and octave, a number (tempo or the
// measure's hand position), tuning, key signature; and the about box.
constexpr UINT IDC_CAPO_PROMPT = 101;
constexpr UINT IDC_CAPO_LIST = 102;
constexpr UINT IDC_METER_PROMPT = 133;
constexpr UINT IDC_METER_LIST = 134;
constexpr UINT IDC_INSTRUMENT_GROUP = 189;
constexpr UINT IDC_INSTRUMENT_LIST = 190;
constexpr UINT IDC_OCTAVE_GROUP = 191;
constexpr UINT IDC_OCTAVE_NONE = 192;
constexpr UINT IDC_OCTAVE_UP = 193;
constexpr UINT IDC_OCTAVE_DOWN = 194;
constexpr UINT IDC_NUMBER_PROMPT = 201;
constexpr UINT IDC_NUMBER_VALUE = 202;
constexpr UINT IDC_NUMBER_SPIN = 203;
constexpr UINT IDC_TUNING_LABEL1 = 207;  // labels of strings 1..6: 207..212
constexpr UINT IDC_TUNING_LIST1 = 213;   // lists of strings 1..6: 213..218
constexpr UINT IDC_KEY_PROMPT = 231;
constexpr UINT IDC_KEY_LIST = 232;
constexpr UINT IDC_ABOUT_VERSION = 291;
constexpr UINT IDC_ABOUT_LINE2 = 295;
constexpr UINT IDC_ABOUT_ICON = 304;
// The finger/string dialog of the walk through unfingered notes. Finger and string buttons of the
// same number share a label.
constexpr UINT IDC_FS_PROMPT = 105;
constexpr UINT IDC_FS_FINGER_GROUP = 106;
constexpr UINT IDC_FS_OPEN = 107;
constexpr UINT IDC_FS_FINGER_1 = 108;
constexpr UINT IDC_FS_FINGER_4 = 111;
constexpr UINT IDC_FS_STRING_GROUP = 112;
constexpr UINT IDC_FS_STRING_1 = 113;
constexpr UINT IDC_FS_STRING_6 = 118;
// The measure-range dialog: the range, then the measure the others go before.
constexpr UINT IDC_MR_PROMPT = 137;
constexpr UINT IDC_MR_RANGE_GROUP = 138;
constexpr UINT IDC_MR_FROM = 139;
constexpr UINT IDC_MR_FROM_SPIN = 140;
constexpr UINT IDC_MR_FROM_UNIT = 141;
constexpr UINT IDC_MR_TO = 142;
constexpr UINT IDC_MR_TO_SPIN = 143;
constexpr UINT IDC_MR_TO_UNIT = 144;
constexpr UINT IDC_MR_TARGET_LABEL = 145;
constexpr UINT IDC_MR_TARGET = 146;
constexpr UINT IDC_MR_TARGET_SPIN = 147;
constexpr UINT IDC_MR_TARGET_UNIT = 148;
// The play-range dialog.
constexpr UINT IDC_PR_FROM_LABEL = 165;
constexpr UINT IDC_PR_FROM = 166;
constexpr UINT IDC_PR_FROM_SPIN = 167;
constexpr UINT IDC_PR_FROM_UNIT = 168;
constexpr UINT IDC_PR_TO_LABEL = 169;
constexpr UINT IDC_PR_TO = 170;
constexpr UINT IDC_PR_TO_SPIN = 171;
constexpr UINT IDC_PR_TO_UNIT = 172;
// The playlist's panel inside the file dialog (its template is resource 156).
constexpr int IDD_PLAYLIST_PANEL = 156;
constexpr UINT IDC_PL_LIST = 1079;
constexpr UINT IDC_PL_ADD_ALL = 1080;
constexpr UINT IDC_PL_REMOVE_ALL = 1081;
constexpr UINT IDC_PL_REMOVE = 1082;
constexpr UINT IDC_PL_RANDOM = 1083;
constexpr UINT IDC_PL_UP = 1084;
constexpr UINT IDC_PL_DOWN = 1085;
constexpr UINT IDC_PL_OK = 1086;
constexpr UINT IDC_PL_CANCEL = 1087;

// Messages the player posts to the view.
constexpr UINT WM_PLAY_MEASURE = WM_USER + 1;    // wParam: the measure number
constexpr UINT WM_PLAY_FINGERING = WM_USER + 2;  // the hand picture (see playback/HandDisplayBlock.h)
constexpr UINT WM_PLAY_FINISHED = WM_USER + 3;
