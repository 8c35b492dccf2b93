#pragma once
// The main window's resources: the menu and accelerators (128), the standard tool bar (128), the
// measure bar's layout (145) and the prompts and tips of the standard commands.
#include "res/Ids.h"

// Registers them once; later calls do nothing.
void RegisterFrameResources();
