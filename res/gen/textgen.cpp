// Turns the texts catalogue into C++: each text XOR-ed with a key byte stored right after it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string name;
    std::string value;
};

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A key that differs per text, never zero (zero marks an unscrambled text).
unsigned char KeyFor(const std::string& name)
{
    unsigned h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    const unsigned char k = static_cast<unsigned char>(h ^ (h >> 8) ^ (h >> 16));
    return k ? k : 0x5A;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: textgen CATALOGUE OUT.h OUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "textgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Text> texts;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos) {
            std::cerr << argv[1] << ":" << lineNo << ": expected Name = text\n";
            return 1;
        }
        texts.push_back({Trim(t.substr(0, eq)), Unescape(Trim(t.substr(eq + 1)))});
    }
    std::ofstream h(argv[2]), c(argv[3]);
    h << "#pragma once\n// Generated from res/texts.txt; do not edit.\n#include \"platform/core/ScrambledText.h\"\n\n";
    c << "// Generated from res/texts.txt; do not edit.\n#include \"res/Texts.h\"\n\n";
    for (const Text& t : texts) {
        const unsigned char key = KeyFor(t.name);
        h << "extern const ScrambledText txt" << t.name << ";\n";
        c << "static char s_" << t.name << "[] = {";
        for (unsigned char ch : t.value) c << static_cast<int>(static_cast<signed char>(ch ^ key)) << ",";
        c << static_cast<int>(static_cast<signed char>(key)) << "};\n";
        c << "const ScrambledText txt" << t.name << "{s_" << t.name << ", " << t.value.size() << "};\n";
    }
    return 0;
}
