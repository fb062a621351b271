#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// A fresh, empty folder under the system's temporary folder, removed with its contents
/// when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Makes a fresh TempDir the current folder for as long as it lives, as the tool runs inside
/// the cases folder.
class InTempDir {
  public:
    InTempDir() : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir_.path());
    }
    ~InTempDir() { std::filesystem::current_path(saved_); }
    InTempDir(const InTempDir &) = delete;
    InTempDir &operator=(const InTempDir &) = delete;

  private:
    std::filesystem::path saved_;
    TempDir dir_;
};

/// Every entry of `dir` by its name in UTF-8: a file's contents, "<dir>" for a folder, "<link to T>" for a
/// symbolic link, "<special>" for a FIFO, socket or device.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::filesystem::path &dir);

/// A file name given in UTF-8, on every platform (a narrow path is in the ANSI code page on
/// Windows), and back.
std::filesystem::path utf8_path(const std::string &name);
std::string utf8_name(const std::filesystem::path &path);

void write_file(const std::filesystem::path &file, const std::string &contents);
std::string read_file(const std::filesystem::path &file);

/// The text-mode line end of the platform the tool was built for.
#ifdef _WIN32
inline const std::string kEol = "\r\n";
#else
inline const std::string kEol = "\n";
#endif

/// What joins a folder and a name in the paths the tool shows, on the platform it was built for.
#ifdef _WIN32
inline const std::string kSep = "\\";
#else
inline const std::string kSep = "/";
#endif

/// The names and contents of case `i`: "01.in" holds input_of(1), and so on.
std::string padded_name(int i, const std::string &extension);
/// The name of case `i`'s file after the run: dotted_name(1, ".out") is ".1.out".
std::string dotted_name(int i, const std::string &extension);
std::string input_of(int i);
std::string answer_of(int i);

/// Writes cases 1..count into `dir`.
void make_cases(const std::filesystem::path &dir, int count);

/// The text of ".info" for a count.
std::string info(const std::string &count);

/// The files of -o's upload of `cases` (each one's input and answer), `.info` among them, as a
/// zip OUT holds them (`zipped`, in its order, `.info` in CR LF) or a folder OUT.
std::vector<std::pair<std::string, std::string>>
upload_of(const std::vector<std::pair<std::string, std::string>> &cases, bool zipped);

/// `dir` after cases 1..count were all converted and ".info" says `info_count`.
Snapshot converted(int count, const std::string &info_count);

/// The lines of `text`, without their line ends ('\r' stays, as on Windows).
std::vector<std::string> lines_of(const std::string &text);

/// Whether a folder's making failed because the file system cannot hold what it asked for:
/// exFAT and FAT have no symbolic links, and sshfs refuses to follow some.
bool cannot_hold(const std::filesystem::filesystem_error &e);

/// Whether the suite runs under CI (CI=true), where a test that cannot run must fail, not skip.
bool under_ci();

/// One message line as the tool prints it; standard error is a text stream too.
inline std::string line(const std::string &text)
{
    return "caseconv: " + text + kEol;
}
