#pragma once
// Window-layer internal: a picture resource (PNG bytes of type "BITMAP" or "ICON") as a Qt image.
#include <QImage>

#include "platform/core/WinTypes.h"

// Null when the resource is missing or cannot be read; keeps the picture's transparency.
QImage LoadResourceImage(UINT nIDResource, const char* pszType = "BITMAP");
