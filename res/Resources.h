#pragma once
// Makes the resources compiled into the program findable by FindResource.
void InstallResources();

// Resource numbers.
constexpr int IDR_SAMPLE_SONG = 175;
