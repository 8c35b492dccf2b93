#pragma once
// The main window's resources: the menu and accelerators (128), the standard tool bar (128), the
// measure bar's layout (145) and the prompts and tips of the standard commands.
#include "platform/core/WinTypes.h"

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT ID_SAMPLE_RESOURCE_ITEM = 348;  // the resource's sample item, replaced at creation

// Registers them once; later calls do nothing.
void RegisterFrameResources();
