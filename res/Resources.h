#pragma once
// Makes the resources compiled into the program findable by FindResource.
#include "res/Ids.h"

void InstallResources();
