// Feeds arbitrary text to the command parser. It never renames anything: only the parsing
// step is under test.
#include "command_interpreter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_plain_name(std::string_view name)
{
    return !name.empty() && name.find_first_of(" \t/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    RenameCommand cmd;
    if (parse_command(line, cmd) != nullptr)
        return 0;

    const auto inside = [&](std::string_view part) {
        return part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size();
    };
    if (!is_plain_name(cmd.from) || !is_plain_name(cmd.to) || !inside(cmd.from) || !inside(cmd.to))
        std::abort();

    // The names alone, put back into a command, must parse to the same names.
    const std::string again = "ren " + std::string(cmd.from) + " " + std::string(cmd.to);
    RenameCommand reparsed;
    if (parse_command(again, reparsed) != nullptr || reparsed.from != cmd.from ||
        reparsed.to != cmd.to)
        std::abort();
    return 0;
}
