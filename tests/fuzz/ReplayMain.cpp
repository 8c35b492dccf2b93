// Without libFuzzer: runs a fuzz target once on every file named, or found in a directory named.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

// Collects input paths from the arguments and feeds each file's bytes once to the fuzz target
// linked with this main: a directory adds its regular files (not those of subdirectories), and any
// other argument is taken as a file. Returns 1 when there are no inputs or a file cannot be
// opened, else prints the count and returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        // An argument that is not a directory is kept as named, even if it does not exist; the
        // read below then stops the run.
        if (!fs::is_directory(argv[i])) {
            inputs.emplace_back(argv[i]);
            continue;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(argv[i]))
            if (e.is_regular_file()) inputs.push_back(e.path());
    }
    // Sorting fixes the run order, whatever order the directory is listed in.
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::cerr << "no inputs\n";
        return 1;
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // istreambuf_iterator reads the buffer without touching the stream's state, so only a
        // failed open shows here.
        if (!in) {
            std::cerr << p << ": cannot be read\n";
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << inputs.size() << " inputs\n";
    return 0;
}
