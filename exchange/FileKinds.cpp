/*
 * Tests a path's ending against several extensions after lowering its case.
 */
#include "exchange/FileKinds.h"

#include <algorithm>
#include <cctype>

bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const std::string ext : extensions)
        if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return true;
    return false;
}
