#pragma once
// Telling files apart by the ending of their names, in any case.
#include <initializer_list>
#include <string>

// True when the name ends in one of the extensions (".mid"), ignoring case.
bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions);
