// ux40-sim: a UX40 adapter with a ZR57 module behind it, on a pseudo-terminal.
//
// Exit status: 0 after a stop signal, 1 when the line could not be opened or
// failed, 2 on a bad command line or an unusable --nvram file, 3 after the
// --hang-up fault (with --lines, only the line that hung up ends).

#include "ux40-sim/adapter.h"
#include "ux40-sim/factory_image.h"
#include "ux40-sim/memory_dump.h"
#include "ux40-sim/module.h"
#include "ux40-sim/nvram_file.h"
#include "ux40-sim/options.h"
#include "ux40-sim/pty.h"
#include "ux40-sim/serve.h"
#include "ux40-sim/serve_many.h"
#include "ux40-sim/stop_signals.h"

#include <cstdio>
#include <string_view>
#include <vector>

using namespace ux40;

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "ux40-sim: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const Options &options = *parsed.options;
    if (options.help) {
        std::fwrite(help_text().data(), 1, help_text().size(), stdout);
        return 0;
    }
    if (options.version) {
        std::fwrite(version_text().data(), 1, version_text().size(), stdout);
        return 0;
    }

    if (options.lines > 1)
        return serve_many(options, catch_stop_signals());

    Image nonvolatile = factory_image();
    if (!options.nvram.empty()) {
        const NvramLoad load = load_nvram(options.nvram);
        if (load.status == NvramLoad::Status::damaged || load.status == NvramLoad::Status::unreadable) {
            std::fprintf(stderr, "ux40-sim: %s\n", load.error.c_str());
            return 2;
        }
        if (load.status == NvramLoad::Status::loaded)
            nonvolatile = load.image;
    }
    Module module(nonvolatile, options.version_word(), nvram_persist(options.nvram));
    Adapter adapter(module, options.faults);

    const sigset_t wait_mask = catch_stop_signals();
    Pty line;
    std::string error;
    if (!line.open(error)) {
        std::fprintf(stderr, "ux40-sim: %s\n", error.c_str());
        return 1;
    }
    if (!options.link.empty() && !line.link(options.link, error)) {
        std::fprintf(stderr, "ux40-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", line.slave_path().c_str());
    std::fflush(stdout);

    const Ending ending = serve(line, module, adapter, options, wait_mask);
    line.close();
    if (options.dump_on_exit) {
        const std::string dump = dump_memory(module.memory());
        std::fwrite(dump.data(), 1, dump.size(), stdout);
        std::fflush(stdout);
    }
    switch (ending) {
    case Ending::stopped:
        return 0;
    case Ending::hung_up:
        return 3;
    case Ending::line_failed:
        break;
    }
    return 1;
}
