// The program: mirvanta [--midi-out OUTPUT] [SONG-FILE]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/MirvantaApp.h"
#include "platform/mm/MidiOutput.h"
#include "platform/mm/WavFile.h"
#include "res/Resources.h"

CMirvantaApp theApp;

namespace {

constexpr char kUsage[] =
    "usage: mirvanta [--midi-out OUTPUT] [SONG-FILE]\n"
    "Opens SONG-FILE, or starts with a new song. OUTPUT is fluidsynth, alsa, alsa:CLIENT:PORT,\n"
    "wav:PATH, record:PATH or null (also MIRVANTA_MIDI_OUT). See mirvanta(1).\n";

}  // namespace

int main(int argc, char** argv)
{
    // The output option is taken out here; what is left is the window system's and the song's.
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("mirvanta " MIRVANTA_VERSION);
            return 0;
        }
        if (std::strncmp(argv[i], "--midi-out=", 11) == 0) mm::SetOutputSpec(argv[i] + 11);
        else if (std::strcmp(argv[i], "--midi-out") == 0 && i + 1 < argc) mm::SetOutputSpec(argv[++i]);
        else args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    InstallResources();
    const int status = AfxWinMain(static_cast<int>(args.size()) - 1, args.data());
    const std::string failure = mm::TakeOutputFailure();  // a WAV file that could not be written
    if (!failure.empty()) std::fprintf(stderr, "mirvanta: %s\n", failure.c_str());
    return failure.empty() ? status : 1;
}
