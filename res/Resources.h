#pragma once
// Makes the resources compiled into the program findable by FindResource.
void InstallResources();

// Resource numbers.
constexpr int IDR_SAMPLE_SONG = 175;
constexpr int IDR_MAINFRAME = 128;      // icon and standard tool-bar strip
constexpr int IDB_GUITAR_BODY = 144;    // 461 x 338
constexpr int IDB_GUITAR_HEAD = 145;    // 184 x 108
constexpr int IDB_NOTATION = 155;       // 106 x 145: clef, digits, sharp, flat
constexpr int IDB_WARNING = 166;        // 32 x 32
constexpr int IDB_RETURN_HINT = 167;    // 180 x 35
constexpr int IDB_PLAY_BAR = 170;
constexpr int IDB_SONG_BAR = 171;
constexpr int IDB_MEASURE_EDIT_BAR = 172;
constexpr int IDB_NOTE_BAR = 173;
