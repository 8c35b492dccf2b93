// The FluidSynth outputs through the module that holds them, loaded at the first one opened: a
// program that never sounds never loads the synthesiser's libraries.
#include "platform/mm/FluidModule.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "platform/mm/WavFile.h"

namespace mm {
namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Installed, the module lies at the same place relative to the program under any prefix; in the
// build tree, where it was built.
std::string ModuleBesideProgram()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (program.parent_path() / MIRVANTA_FLUID_MODULE_FROM_PROGRAM).string();
}

OpenFluidSinkFunction LoadModule(std::string* pError)
{
    static std::once_flag once;
    static OpenFluidSinkFunction open = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        void* module = nullptr;
        for (const std::string& path : {ModuleBesideProgram(), std::string(MIRVANTA_FLUID_MODULE_BUILT)})
            if (!path.empty() && std::filesystem::exists(path) && (module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)))
                break;
        if (!module) {
            const char* why = dlerror();
            failure = std::string("the FluidSynth module cannot load") + (why ? std::string(": ") + why : "");
            return;
        }
        open = reinterpret_cast<OpenFluidSinkFunction>(dlsym(module, "mirvanta_open_fluid_sink"));
        if (!open) failure = "the FluidSynth module has no entry";
    });
    if (!open) *pError = failure;
    return open;
}

}  // namespace

void SilenceLibraryLogs()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(QuietAlsa); });
}

std::string SoundFontPath()
{
    if (const char* env = std::getenv("MIRVANTA_SOUNDFONT"); env && *env) return env;
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (std::FILE* f = std::fopen(path, "rb")) {
            std::fclose(f);
            return path;
        }
    return "/usr/share/sounds/sf2/default-GM.sf2";
}

std::unique_ptr<MidiSink> MakeFluidSink(const char* pszWavPath, std::string* pError)
{
    if (pszWavPath && !*pszWavPath) {
        *pError = "wav needs a file: wav:PATH";
        return nullptr;
    }
    // The file first: a wrong path should not cost the SoundFont's loading time.
    std::unique_ptr<WavWriter> wav;
    if (pszWavPath) {
        wav = std::make_unique<WavWriter>(pszWavPath, kFluidSampleRateHz);
        if (!wav->Open(pError)) return nullptr;
    }
    const OpenFluidSinkFunction open = LoadModule(pError);
    if (!open) return nullptr;
    const std::string font = SoundFontPath();
    return std::unique_ptr<MidiSink>(open(FluidRequest{wav.release(), font.c_str(), NowMs}, pError));
}

}  // namespace mm
