#pragma once
// The compressed MusicXML file: a zip whose META-INF/container.xml names the score inside.
#include <string>
#include <string_view>

// Largest score text taken out of a container; a bigger one is refused rather than inflated.
constexpr std::size_t kMaxScoreBytes = 64u << 20;

// True when the bytes start like a zip archive.
bool LooksLikeZip(std::string_view bytes);
// The score text named by the container. False with the reason in error.
bool ReadMxlScore(std::string_view bytes, std::string& score, std::string& error);
// Writes score as the one score of a new container at path. False with the reason in error.
bool WriteMxl(const std::string& path, const std::string& score, std::string& error);
