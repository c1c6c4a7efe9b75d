// Stands in for libFuzzer in builds without it: runs the target once over
// every file named on the command line, or over every file in a named
// folder. The normal test suite replays each target's seed corpus this way,
// so the targets build with every compiler and their seeds stay valid.
#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int run_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    // Like libFuzzer, never a null pointer, not even for an empty input.
    static const char none = 0;
    // cppcheck-suppress knownConditionTrueFalse ; an empty file gives an empty vector
    const char *data = bytes.empty() ? &none : bytes.data();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(data), bytes.size());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int failures = 0;
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(named)) {
            for (const auto &entry : std::filesystem::directory_iterator(named))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(named);
        }
        for (const auto &file : files) {
            failures += run_file(file);
            ++runs;
        }
    }
    if (runs == 0) {
        std::fprintf(stderr, "no input files\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
