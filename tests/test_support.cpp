/*
 * Gives tests temporary folders, file access and the contents they expect to find. make_cases
 * writes cases under padded names, and converted builds the Snapshot that the same folder should
 * give once they are renamed. Both take their contents from input_of and answer_of, so a test can
 * compare snapshot(dir) with converted(...) directly. upload_of does the like for cases whose
 * contents the test chooses.
 */
#include "test_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("caseconv-test-" + std::to_string(rd()));
        // False means the name is already taken, so a folder that was there before is never
        // adopted, nor later removed; another random name is tried.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failure instead of throwing, which must not happen
    // in a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

Snapshot snapshot(const fs::path &dir)
{
    Snapshot entries;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
        std::string name = utf8_name(entry.path().filename());
        // Links are asked about first because is_directory and is_regular_file follow them: a link
        // to a folder would otherwise show as "<dir>".
        if (entry.is_symlink())
            entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else if (entry.is_directory())
            entries[name] = "<dir>";
        else if (!entry.is_regular_file())
            entries[name] = "<special>"; // reading a FIFO would block
        else
            entries[name] = read_file(entry.path());
    }
    return entries;
}

fs::path utf8_path(const std::string &name)
{
    // A path built from char8_t text is read as UTF-8 whatever the platform's narrow encoding.
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::string utf8_name(const fs::path &path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

void write_file(const fs::path &file, const std::string &contents)
{
    // Binary mode keeps "\n" and "\r\n" as given on Windows too.
    std::ofstream out(file, std::ios::binary);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string read_file(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string padded_name(int i, const std::string &extension)
{
    std::string name = std::to_string(i) + extension;
    // Two digits at least: 9 gives "09.in", 10 gives "10.in".
    if (i < 10)
        name.insert(0, 1, '0');
    return name;
}

// Built up step by step: GCC 12 warns falsely (-Wrestrict) on "." + std::to_string(i) at -O3.
std::string dotted_name(int i, const std::string &extension)
{
    std::string name = ".";
    name += std::to_string(i);
    name += extension;
    return name;
}

std::string input_of(int i)
{
    return "input of case " + std::to_string(i) + "\n";
}

std::string answer_of(int i)
{
    return "answer of case " + std::to_string(i) + "\n";
}

void make_cases(const fs::path &dir, int count)
{
    for (int i = 1; i <= count; ++i) {
        write_file(dir / padded_name(i, ".in"), input_of(i));
        write_file(dir / padded_name(i, ".ans"), answer_of(i));
    }
}

std::string info(const std::string &count)
{
    return count + kEol + "1000" + kEol;
}

std::vector<std::pair<std::string, std::string>>
upload_of(const std::vector<std::pair<std::string, std::string>> &cases, bool zipped)
{
    std::vector<std::pair<std::string, std::string>> upload;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        upload.emplace_back(dotted_name(static_cast<int>(i) + 1, ".in"), cases[i].first);
        upload.emplace_back(dotted_name(static_cast<int>(i) + 1, ".out"), cases[i].second);
    }
    const std::string count = std::to_string(cases.size());
    upload.emplace_back(".info", zipped ? count + "\r\n1000\r\n" : info(count));
    return upload;
}

// The count in ".info" is passed apart from `count`, so the two may differ. A Snapshot compares
// whole, so a file left under its padded name makes the comparison fail.
Snapshot converted(int count, const std::string &info_count)
{
    Snapshot s;
    for (int i = 1; i <= count; ++i) {
        s[dotted_name(i, ".in")] = input_of(i);
        s[dotted_name(i, ".out")] = answer_of(i);
    }
    s[".info"] = info(info_count);
    return s;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty
    // text gives none.
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

bool under_ci()
{
    const char *ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

bool cannot_hold(const fs::filesystem_error &e)
{
    // Comparing with std::errc matches the platform's own codes by meaning. Permission denied is
    // not among these, so it still counts as a real failure.
    return e.code() == std::errc::operation_not_permitted ||
           e.code() == std::errc::operation_not_supported ||
           e.code() == std::errc::function_not_supported;
}
