// The program: mirvanta [--midi-out OUTPUT] [SONG-FILE]
#include <cstring>
#include <vector>

#include "app/MirvantaApp.h"
#include "platform/mm/MidiOutput.h"
#include "res/Resources.h"

CMirvantaApp theApp;

int main(int argc, char** argv)
{
    // The output option is taken out here; what is left is the window system's and the song's.
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--midi-out=", 11) == 0) mm::SetOutputSpec(argv[i] + 11);
        else if (std::strcmp(argv[i], "--midi-out") == 0 && i + 1 < argc) mm::SetOutputSpec(argv[++i]);
        else args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    InstallResources();
    return AfxWinMain(static_cast<int>(args.size()) - 1, args.data());
}
