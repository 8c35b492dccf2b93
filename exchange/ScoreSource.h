#pragma once
// Reading a MusicXML file into one partwise score document, whatever its wrapping.
#include <string>
#include <string_view>

#include <pugixml.hpp>

// Parses plain (.musicxml, .xml) or compressed (.mxl) bytes; a timewise score is turned partwise.
// False with the reason, in the user's words, in error.
bool LoadScoreBytes(std::string_view bytes, pugi::xml_document& doc, std::string& error);
// A score file's bytes, refusing one larger than any score. False with the reason in error.
bool ReadScoreFile(const std::string& path, std::string& bytes, std::string& error);
