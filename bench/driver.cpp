// Times caseconv against the reference loop and its peers on freshly prepared case folders,
// and prints one table. Preparing and restoring folders is never timed.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "bench: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

enum class Input { count, names };

struct Program {
    std::string name;
    std::vector<std::string> argv;
    Input input = Input::count;
    bool writes_info = true;
    std::size_t against = 1; ///< the program its ratio is taken to: the reference loop
    int cores = 0;           ///< how many of the machine's cores it may run on; 0: all
};

struct Sample {
    double ms = 0;
    long peak_kib = 0;
    int status = 0;
};

std::string padded(int i)
{
    // Built step by step: GCC 12 warns falsely (-Wrestrict) on "0" + std::to_string(i).
    std::string name = std::to_string(i);
    if (i < 10)
        name.insert(0, 1, '0');
    return name;
}

std::string input_for(const Program &p, int n)
{
    if (p.input == Input::count)
        return std::to_string(n) + "\n";
    std::string names;
    for (int i = 1; i <= n; ++i)
        names += padded(i) + ".in\n" + padded(i) + ".ans\n";
    return names;
}

void write_small(const std::string &path, const std::string &text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        close(fd) != 0)
        die("write " + path);
}

void create_cases(const fs::path &dir, int n)
{
    fs::create_directories(dir);
    for (int i = 1; i <= n; ++i) {
        write_small(dir / (padded(i) + ".in"), "input of case " + std::to_string(i) + "\n");
        write_small(dir / (padded(i) + ".ans"), "answer of case " + std::to_string(i) + "\n");
    }
}

void rename_or_die(const fs::path &from, const fs::path &to)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        die("rename " + from.string());
}

// Checks the run converted every case, then puts the folder back as it was.
void verify_and_restore(const fs::path &dir, int n, bool check_info)
{
    for (int i = 1; i <= n; ++i) {
        std::string dotted = ".";
        dotted += std::to_string(i);
        rename_or_die(dir / (dotted + ".in"), dir / (padded(i) + ".in"));
        rename_or_die(dir / (dotted + ".out"), dir / (padded(i) + ".ans"));
    }
    if (check_info) {
        std::ifstream info(dir / ".info");
        std::stringstream text;
        text << info.rdbuf();
        if (text.str() != std::to_string(n) + "\n1000\n")
            throw std::runtime_error("wrong .info in " + dir.string());
    }
    fs::remove(dir / ".info");
    fs::remove(dir / ".caseconv-names");
}

long peak_rss_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs one program in `dir`. The child is traced only to stop it on its way out, where its
// peak RSS can still be read; wait4's ru_maxrss would also count this process's memory,
// which the child carries until exec.
Sample run_once(const Program &p, const fs::path &dir, const fs::path &input_file,
                const std::string &stderr_path)
{
    std::vector<char *> argv;
    for (const std::string &arg : p.argv)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        int in = open(input_file.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(dir.c_str()) != 0 || ptrace(PTRACE_TRACEME, 0, 0, 0) != 0)
            _exit(126);
        if (p.cores > 0) {
            // The first of the cores this process may use, as taskset would give them.
            cpu_set_t may;
            cpu_set_t set;
            CPU_ZERO(&set);
            if (sched_getaffinity(0, sizeof may, &may) != 0)
                _exit(126);
            for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < p.cores; ++c)
                if (CPU_ISSET(c, &may)) {
                    CPU_SET(c, &set);
                    ++taken;
                }
            if (sched_setaffinity(0, sizeof set, &set) != 0)
                _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }

    Sample s;
    bool options_set = false;
    for (;;) {
        int st = 0;
        if (waitpid(pid, &st, 0) != pid)
            die("waitpid");
        if (WIFEXITED(st) || WIFSIGNALED(st)) {
            s.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            break;
        }
        int signal_to_pass = 0;
        if (st >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            s.peak_kib = peak_rss_kib(pid);
        } else if (WSTOPSIG(st) == SIGTRAP && !options_set) {
            ptrace(PTRACE_SETOPTIONS, pid, 0, PTRACE_O_TRACEEXIT);
            options_set = true;
        } else {
            signal_to_pass = WSTOPSIG(st);
        }
        ptrace(PTRACE_CONT, pid, 0, signal_to_pass);
    }
    s.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
    std::string where;
    std::string cases;
    std::string program;
    std::vector<Sample> samples;
    std::vector<double> ratios; // against the reference run of the same round
};

void print_row(const Row &r)
{
    std::vector<double> ms;
    long peak = 0;
    for (const Sample &s : r.samples) {
        ms.push_back(s.ms);
        peak = std::max(peak, s.peak_kib);
    }
    std::string ratio = "";
    if (!r.ratios.empty()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", median(r.ratios));
        ratio = buf;
    }
    std::printf("| %-6s | %9s | %-42s | %10.1f | %6s | %8ld |\n", r.where.c_str(), r.cases.c_str(),
                r.program.c_str(), median(ms), ratio.c_str(), peak);
    std::fflush(stdout);
}

void print_header()
{
    std::printf("| %-6s | %9s | %-42s | %10s | %6s | %8s |\n", "fs", "cases", "program",
                "median ms", "ratio", "peak KiB");
    std::printf("|--------|-----------|--------------------------------------------|------------|--------"
                "|----------|\n");
}

// Every program renames the same folder in turn, round after round (A B C A B C ...), so
// that drift in the machine's state falls on all of them alike.
void bench_successes(const std::vector<Program> &programs, const std::string &where,
                     const fs::path &root, int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("cases-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir, n);
    std::vector<Row> rows;
    std::vector<fs::path> inputs;
    for (size_t k = 0; k < programs.size(); ++k) {
        rows.push_back({where, std::to_string(n), programs[k].name, {}, {}});
        inputs.push_back(scratch / ("input-" + std::to_string(k)));
        write_small(inputs.back(), input_for(programs[k], n));
    }
    for (int r = 0; r < runs; ++r) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Sample s = run_once(programs[k], dir, inputs[k], "/dev/null");
            if (s.status != 0)
                throw std::runtime_error(programs[k].name + " exited with " +
                                         std::to_string(s.status));
            verify_and_restore(dir, n, programs[k].writes_info);
            rows[k].samples.push_back(s);
        }
        for (size_t k = 0; k < programs.size(); ++k) {
            const std::size_t base = programs[k].against;
            if (k != base)
                rows[k].ratios.push_back(rows[k].samples.back().ms /
                                         rows[base].samples.back().ms);
        }
    }
    for (const Row &row : rows)
        print_row(row);
    fs::remove_all(dir);
}

// Runs the programs in `dir` in alternation, `runs` rounds, each after a check and cleanup
// of what it made (`after`, untimed), and prints their rows: each but the first has its ratio
// to the first's time in the same round.
void alternate(const std::vector<Program> &programs, const std::string &where, int n,
               const fs::path &dir, int runs, const fs::path &scratch,
               const std::function<void(const Program &)> &after)
{
    std::vector<Row> rows;
    for (const Program &p : programs)
        rows.push_back({where, std::to_string(n), p.name, {}, {}});
    const fs::path input = scratch / "input-none";
    write_small(input, "");
    for (int r = 0; r < runs; ++r) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const Sample s = run_once(programs[k], dir, input, "/dev/null");
            if (s.status != 0)
                throw std::runtime_error(programs[k].name + " exited with " +
                                         std::to_string(s.status));
            after(programs[k]);
            rows[k].samples.push_back(s);
        }
        for (std::size_t k = 1; k < programs.size(); ++k)
            rows[k].ratios.push_back(rows[k].samples.back().ms / rows[0].samples.back().ms);
    }
    for (const Row &row : rows)
        print_row(row);
}

// -o against cp -r of the same folder, in alternation: each copies a folder of n cases into a
// new folder, which is removed, untimed, after the run.
void bench_copies(const std::string &caseconv, const std::string &where, const fs::path &root,
                  int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("copies-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    const std::vector<Program> programs = {{"cp -r", {"/bin/cp", "-r", "cases", "out"}},
                                 {"caseconv -o (ratio to cp -r)", {caseconv, "-o", "out", "cases"}}};
    alternate(programs, where, n, dir, runs, scratch, [&](const Program &p) {
        const auto files = std::distance(fs::directory_iterator(dir / "out"), {});
        if (files < 2L * n)
            throw std::runtime_error(p.name + " copied " + std::to_string(files) + " files");
        fs::remove_all(dir / "out");
    });
    fs::remove_all(dir);
}

// The same -o again over a folder of n cases with nothing changed, against rsync -a with
// nothing to do, in alternation: each has copied the folder once, untimed, before.
void bench_refresh(const std::string &caseconv, const std::string &rsync,
                   const std::string &where, const fs::path &root, int n, int runs,
                   const fs::path &scratch)
{
    const fs::path dir = root / ("refresh-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    const std::vector<Program> programs = {
        {"rsync -a, nothing to do", {rsync, "-a", "cases/", "mirror/"}},
        {"caseconv -o again (ratio to rsync)", {caseconv, "-o", "out", "cases"}}};
    const fs::path input = scratch / "input-none";
    write_small(input, "");
    for (const Program &p : programs)
        if (run_once(p, dir, input, "/dev/null").status != 0)
            throw std::runtime_error(p.name + " failed its first copy");
    alternate(programs, where, n, dir, runs, scratch, [](const Program &) {});
    fs::remove_all(dir);
}

// -o into a zip against Info-ZIP's zip of the same folder at the same level (its default, 6,
// zlib's too), in alternation: each makes a new zip, which is removed, untimed, after the run.
void bench_zip(const std::string &caseconv, const std::string &zip, const std::string &where,
               const fs::path &root, int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("zip-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    const std::vector<Program> programs = {
        {"zip -q -r -6", {zip, "-q", "-r", "-6", "out.zip", "cases"}},
        {"caseconv -o upload.zip (ratio to zip)", {caseconv, "-o", "out.zip", "cases"}}};
    alternate(programs, where, n, dir, runs, scratch, [&](const Program &p) {
        if (!fs::is_regular_file(dir / "out.zip"))
            throw std::runtime_error(p.name + " made no zip");
        fs::remove(dir / "out.zip");
    });
    fs::remove_all(dir);
}

// -o from a zip of n cases into a folder, against unzip -q of the same zip into a folder, in
// alternation; the zip is made by zip, untimed, before, and each folder removed after its run.
void bench_unzip(const std::string &caseconv, const std::string &zip, const std::string &unzip,
                 const std::string &where, const fs::path &root, int n, int runs,
                 const fs::path &scratch)
{
    const fs::path dir = root / ("unzip-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    const Program packer = {"zip", {zip, "-q", "-r", "-6", "cases.zip", "cases"}};
    write_small(scratch / "input-none", "");
    if (run_once(packer, dir, scratch / "input-none", "/dev/null").status != 0)
        throw std::runtime_error("zip could not make the package's zip");
    fs::remove_all(dir / "cases");
    const std::vector<Program> programs = {
        {"unzip -q", {unzip, "-q", "cases.zip", "-d", "out"}},
        {"caseconv -o upload PACKAGE.zip (ratio to unzip)", {caseconv, "-o", "out", "cases.zip"}}};
    alternate(programs, where, n, dir, runs, scratch, [&](const Program &p) {
        const auto files = std::distance(fs::recursive_directory_iterator(dir / "out"), {});
        if (files < 2L * n)
            throw std::runtime_error(p.name + " made " + std::to_string(files) + " files");
        fs::remove_all(dir / "out");
    });
    fs::remove_all(dir);
}

// Runs `p` once in `dir`, untimed, as a step of the preparation.
void prepare(const Program &p, const fs::path &dir, const fs::path &scratch)
{
    write_small(scratch / "input-none", "");
    if (run_once(p, dir, scratch / "input-none", "/dev/null").status != 0)
        throw std::runtime_error(p.name + " failed as the benchmark was prepared");
}

// --check of an upload folder against diff -rq of the same upload and a copy of it, in
// alternation: both read every byte of two trees of the same files, and find them the same.
void bench_check(const std::string &caseconv, const std::string &where, const fs::path &root,
                 int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("check-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    prepare({"caseconv -o upload", {caseconv, "-o", "upload", "cases"}}, dir, scratch);
    prepare({"cp -a", {"/bin/cp", "-a", "upload", "mirror"}}, dir, scratch);
    const std::vector<Program> programs = {
        {"diff -rq, the same", {"/usr/bin/diff", "-rq", "upload", "mirror"}},
        {"caseconv --check (ratio to diff -rq)", {caseconv, "--check", "-o", "upload", "cases"}}};
    alternate(programs, where, n, dir, runs, scratch, [](const Program &) {});
    fs::remove_all(dir);
}

// The same -o into a zip again, against zip -FS -r of the same upload as a folder, in
// alternation: with nothing changed, or with one answer fixed before each run (the same size,
// a time 10 s later, on both sides).
void bench_zip_again(const std::string &caseconv, const std::string &zip,
                     const std::string &where, const fs::path &root, int n, int runs,
                     const fs::path &scratch, bool one_changed)
{
    const fs::path dir = root / ("zip-again-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    prepare({"caseconv -o upload", {caseconv, "-o", "upload", "cases"}}, dir, scratch);
    prepare({"zip", {zip, "-q", "-r", "-6", "upload.zip", "upload"}}, dir, scratch);
    prepare({"caseconv -o out.zip", {caseconv, "-o", "out.zip", "cases"}}, dir, scratch);
    const std::string what = one_changed ? ", one changed" : ", nothing changed";
    const std::vector<Program> programs = {
        {"zip -FS -r" + what, {zip, "-q", "-FS", "-r", "-6", "upload.zip", "upload"}},
        {"caseconv -o .zip again (ratio)", {caseconv, "-o", "out.zip", "cases"}}};
    const int fixed = (n + 1) / 2;
    const fs::path answers[] = {dir / "cases" / (padded(fixed) + ".ans"),
                                dir / "upload" / ("." + std::to_string(fixed) + ".out")};
    int change = 0;
    const auto fix = [&] {
        ++change;
        for (const fs::path &answer : answers) {
            std::string text = "answer of case " + std::to_string(fixed) + "\n";
            text[0] = change % 2 == 0 ? 'a' : 'A';
            write_small(answer, text);
            fs::last_write_time(answer, fs::last_write_time(answer) +
                                            std::chrono::seconds(10 * change));
        }
    };
    if (one_changed)
        fix();
    alternate(programs, where, n, dir, runs, scratch, [&](const Program &) {
        if (one_changed)
            fix();
    });
    fs::remove_all(dir);
}

// -o from a .tar.gz of n cases into a folder, against tar -xzf of the same archive into a
// folder, in alternation; the archive is made by tar, untimed, before, and each folder removed
// after its run.
void bench_untar(const std::string &caseconv, const std::string &tar, const std::string &where,
                 const fs::path &root, int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("untar-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    const Program packer = {"tar", {tar, "-czf", "cases.tar.gz", "cases"}};
    write_small(scratch / "input-none", "");
    if (run_once(packer, dir, scratch / "input-none", "/dev/null").status != 0)
        throw std::runtime_error("tar could not make the package's archive");
    fs::remove_all(dir / "cases");
    fs::create_directories(dir / "out");
    const std::vector<Program> programs = {
        {"tar -xzf", {tar, "-xzf", "cases.tar.gz", "-C", "out"}},
        {"caseconv -o upload PACKAGE.tar.gz (ratio to tar -xzf)",
         {caseconv, "-o", "out", "cases.tar.gz"}}};
    alternate(programs, where, n, dir, runs, scratch, [&](const Program &p) {
        const auto files = std::distance(fs::recursive_directory_iterator(dir / "out"), {});
        if (files < 2L * n)
            throw std::runtime_error(p.name + " made " + std::to_string(files) + " files");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
    });
    fs::remove_all(dir);
}

// -o from a zip into its folder OUT again with nothing changed, against unzip -u into a
// folder with nothing to do, in alternation: each has extracted the zip once, untimed, before.
void bench_unzip_again(const std::string &caseconv, const std::string &zip,
                       const std::string &unzip, const std::string &where, const fs::path &root,
                       int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / ("unzip-again-" + std::to_string(n));
    fs::remove_all(dir);
    create_cases(dir / "cases", n);
    prepare({"zip", {zip, "-q", "-r", "-6", "cases.zip", "cases"}}, dir, scratch);
    fs::remove_all(dir / "cases");
    const std::vector<Program> programs = {
        {"unzip -u, nothing to do", {unzip, "-q", "-u", "cases.zip", "-d", "mirror"}},
        {"caseconv -o PACKAGE.zip again (ratio)", {caseconv, "-o", "out", "cases.zip"}}};
    for (const Program &p : programs)
        prepare(p, dir, scratch);
    alternate(programs, where, n, dir, runs, scratch, [](const Program &) {});
    fs::remove_all(dir);
}

// A folder `dir` made anew with `cases` cases, each of 1 MiB of numbers and its answer of
// their first 1,000 bytes.
void large_cases(const fs::path &dir, int cases)
{
    fs::remove_all(dir);
    fs::create_directories(dir / "cases");
    unsigned seed = 12345;
    for (int i = 1; i <= cases; ++i) {
        std::string numbers;
        while (numbers.size() < (1u << 20)) {
            seed = seed * 1103515245 + 12345;
            numbers += std::to_string(seed % 1000000007) + (seed % 10 == 0 ? "\n" : " ");
        }
        numbers.resize(1u << 20);
        write_small(dir / "cases" / (padded(i) + ".in"), numbers);
        write_small(dir / "cases" / (padded(i) + ".ans"), numbers.substr(0, 1000));
    }
}

// Runs `programs` on one core each as alternate does, and prints their rows with the ratio of
// the least of each one's times to the least of the first's, the measure of a program's own
// speed where other processes come and go.
void alternate_least(std::vector<Program> programs, const std::string &where, int n,
                     const fs::path &dir, int runs, const fs::path &scratch,
                     const std::function<void(const Program &)> &after)
{
    std::vector<Row> rows;
    for (Program &p : programs) {
        p.cores = 1;
        rows.push_back({where, std::to_string(n), p.name, {}, {}});
    }
    write_small(scratch / "input-none", "");
    for (int r = 0; r < runs; ++r)
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const Sample s = run_once(programs[k], dir, scratch / "input-none", "/dev/null");
            if (s.status != 0)
                throw std::runtime_error(programs[k].name + " exited with " +
                                         std::to_string(s.status));
            after(programs[k]);
            rows[k].samples.push_back(s);
        }
    const auto least = [](const Row &row) {
        double ms = row.samples.front().ms;
        for (const Sample &s : row.samples)
            ms = std::min(ms, s.ms);
        return ms;
    };
    for (std::size_t k = 1; k < rows.size(); ++k)
        rows[k].ratios = {least(rows[k]) / least(rows[0])};
    for (const Row &row : rows)
        print_row(row);
}

// On one core, the first the process may use: a fresh -o into a zip of 100 cases of 1 MiB of
// numbers against zip -q -r -6, and that zip as FOLDER into a fresh folder against unzip -q;
// the least of each one's runs. The zips' sizes are printed after.
void bench_one_core(const std::string &caseconv, const std::string &zip, const std::string &unzip,
                    const std::string &where, const fs::path &root, int runs,
                    const fs::path &scratch)
{
    constexpr int kCases = 100;
    const fs::path dir = root / "one-core";
    large_cases(dir, kCases);
    std::uintmax_t sizes[2] = {0, 0};
    alternate_least({{"zip -q -r -6, 100 x 1 MiB, 1 core", {zip, "-q", "-r", "-6", "out.zip", "cases"}},
                     {"caseconv -o .zip, 1 core (least, ratio)", {caseconv, "-o", "out.zip", "cases"}}},
                    where, kCases, dir, runs, scratch, [&](const Program &p) {
                        sizes[p.argv[0] == zip ? 0 : 1] = fs::file_size(dir / "out.zip");
                        fs::remove(dir / "out.zip");
                    });
    std::printf("  zips: zip's %ju bytes, caseconv's %ju\n", sizes[0], sizes[1]);
    if (run_once({"zip", {zip, "-q", "-r", "-6", "cases.zip", "cases"}}, dir,
                 scratch / "input-none", "/dev/null").status != 0)
        throw std::runtime_error("zip could not make the package's zip");
    fs::remove_all(dir / "cases");
    alternate_least({{"unzip -q, 100 x 1 MiB, 1 core", {unzip, "-q", "cases.zip", "-d", "out"}},
                     {"caseconv -o upload PACKAGE.zip, 1 core (least, ratio)",
                      {caseconv, "-o", "out", "cases.zip"}}},
                    where, kCases, dir, runs, scratch, [&](const Program &p) {
                        if (!fs::is_directory(dir / "out"))
                            throw std::runtime_error(p.name + " made no folder");
                        fs::remove_all(dir / "out");
                    });
    fs::remove_all(dir);
}

// A fresh -o into a zip of 100 cases of 1 MiB of numbers each, on 2 cores, on 4 and on all of
// them, against zip -q -r at the same level (on one, as it runs), in alternation.
void bench_zip_large(const std::string &caseconv, const std::string &zip,
                     const std::string &where, const fs::path &root, int runs,
                     const fs::path &scratch)
{
    constexpr int kCases = 100;
    const fs::path dir = root / "zip-large";
    large_cases(dir, kCases);
    std::vector<Program> programs = {{"zip -q -r -6, 100 x 1 MiB", {zip, "-q", "-r", "-6",
                                                                     "out.zip", "cases"}}};
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (const int c : {2, 4})
        if (cores >= c) {
            programs.push_back({"caseconv -o .zip, " + std::to_string(c) + " cores (ratio)",
                                {caseconv, "-o", "out.zip", "cases"}});
            programs.back().cores = c;
        }
    programs.push_back({"caseconv -o .zip, " + std::to_string(cores) + " cores (ratio)",
                        {caseconv, "-o", "out.zip", "cases"}});
    alternate(programs, where, kCases, dir, runs, scratch, [&](const Program &p) {
        if (!fs::is_regular_file(dir / "out.zip"))
            throw std::runtime_error(p.name + " made no zip");
        fs::remove(dir / "out.zip");
    });
    fs::remove_all(dir);
}

// Every command fails, with a message each: a folder that holds nothing but case 1's input
// under both names, other files, so that it is still a folder of cases and gets its .info.
void bench_failures(const std::vector<Program> &programs, const std::string &where,
                    const fs::path &root, int n, int runs, const fs::path &scratch)
{
    const fs::path dir = root / "empty";
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_small(dir / "01.in", "old name\n");
    write_small(dir / ".1.in", "new name, another file\n");
    const fs::path input = scratch / "input-count";
    write_small(input, std::to_string(n) + "\n");
    for (const std::string &sink : {std::string("/dev/null"), (root / "stderr.txt").string()}) {
        const std::string label = sink == "/dev/null" ? " (stderr /dev/null)" : " (stderr file)";
        Row rows[2] = {{where, std::to_string(n), programs[0].name + label, {}, {}},
                       {where, std::to_string(n), programs[1].name + label, {}, {}}};
        uintmax_t sizes[2] = {0, 0};
        for (int r = 0; r < runs; ++r) {
            for (int k = 0; k < 2; ++k) {
                rows[k].samples.push_back(run_once(programs[k], dir, input, sink));
                if (sink != "/dev/null")
                    sizes[k] = fs::file_size(sink);
                fs::remove(dir / ".info");
            }
            rows[0].ratios.push_back(rows[0].samples.back().ms / rows[1].samples.back().ms);
        }
        if (sizes[0] != sizes[1])
            throw std::runtime_error("the messages differ from the reference's");
        print_row(rows[0]);
        print_row(rows[1]);
    }
    fs::remove(root / "stderr.txt");
    fs::remove_all(dir);
}

std::vector<int> parse_sizes(const std::string &list)
{
    std::vector<int> sizes;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        sizes.push_back(std::stoi(item));
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    std::string caseconv, reference, python, perl_rename, reference_static, caseconv_deb, rsync, zip, unzip;
    std::string tar;
    std::string tmpfs = "/dev/shm", disk = "build/bench";
    std::string sizes = "1000,10000,100000";
    int runs = 5, fail_cases = 1000000, startup_runs = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i], val = argv[i + 1];
        if (opt == "--caseconv")
            caseconv = val;
        else if (opt == "--reference")
            reference = val;
        else if (opt == "--reference-static")
            reference_static = val;
        else if (opt == "--caseconv-deb")
            caseconv_deb = val;
        else if (opt == "--startup-runs")
            startup_runs = std::stoi(val);
        else if (opt == "--python")
            python = val;
        else if (opt == "--perl-rename")
            perl_rename = val;
        else if (opt == "--rsync")
            rsync = val;
        else if (opt == "--zip")
            zip = val;
        else if (opt == "--unzip")
            unzip = val;
        else if (opt == "--tar")
            tar = val;
        else if (opt == "--runs")
            runs = std::stoi(val);
        else if (opt == "--tmpfs")
            tmpfs = val;
        else if (opt == "--disk")
            disk = val;
        else if (opt == "--sizes")
            sizes = val;
        else if (opt == "--fail-cases")
            fail_cases = std::stoi(val);
        else {
            std::fprintf(stderr, "bench: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (caseconv.empty() || reference.empty()) {
        std::fprintf(stderr, "usage: bench_driver --caseconv PATH --reference PATH [...]\n");
        return 2;
    }

    // The programs start inside the case folders.
    caseconv = fs::absolute(caseconv);
    reference = fs::absolute(reference);
    std::vector<Program> programs = {
        {"caseconv", {caseconv}},
        {"reference", {reference}},
        {"caseconv --all (ratio to caseconv)", {caseconv, "--all"}, Input::count, true, 0}};
    if (!python.empty())
        programs.push_back(
            {"python os.rename loop",
             {python, "-c",
              "import os,sys\nn=int(sys.stdin.read())\nfor i in range(1,n+1):\n"
              " os.rename('%02d.in'%i,'.%d.in'%i)\n os.rename('%02d.ans'%i,'.%d.out'%i)\n"
              "open('.info','w').write('%d\\n1000\\n'%n)\n"}});
    if (!perl_rename.empty())
        programs.push_back(
            {"perl rename",
             {perl_rename, "s/^0?(\\d+)\\.in$/.$1.in/ or s/^0?(\\d+)\\.ans$/.$1.out/"},
             Input::names,
             false});

    const fs::path scratch =
        fs::temp_directory_path() / ("caseconv-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::printf("Medians of %d runs each, taken in alternation; ratio = median over rounds of "
                "time / reference's time in that round (caseconv's for --all, cp -r's for -o,\n"
                "rsync's for -o again, diff -rq's for --check, zip's for -o into a zip, unzip's for -o\n"
                "from a zip, tar -xzf's for -o from a .tar.gz).\n\n",
                runs);
    print_header();
    try {
        // Start-up: a run of 10 cases is mostly the starting of a process.
        if (startup_runs > 0) {
            std::vector<Program> startup = {{"caseconv (static, .tar.gz)", {caseconv}},
                                            {"reference (dynamic)", {reference}}};
            if (!reference_static.empty())
                startup.push_back({"reference (static)", {fs::absolute(reference_static)}});
            if (!caseconv_deb.empty())
                startup.push_back({"caseconv (.deb)", {fs::absolute(caseconv_deb)}});
            const fs::path root = fs::path(tmpfs) / "caseconv-bench";
            bench_successes(startup, "tmpfs", root, 10, startup_runs, scratch);
            fs::remove_all(root);
        }
        for (const auto &[where, root] :
             {std::pair<std::string, fs::path>{"tmpfs", fs::path(tmpfs) / "caseconv-bench"},
              {"disk", fs::absolute(disk) / "caseconv-bench"}}) {
            for (int n : parse_sizes(sizes))
                bench_successes(programs, where, root, n, runs, scratch);
            if (where == "tmpfs")
                for (int n : parse_sizes(sizes))
                    bench_copies(caseconv, where, root, n, runs, scratch);
            if (where == "tmpfs" && !rsync.empty())
                for (int n : parse_sizes(sizes))
                    bench_refresh(caseconv, rsync, where, root, n, runs, scratch);
            if (where == "tmpfs")
                for (int n : parse_sizes(sizes))
                    bench_check(caseconv, where, root, n, runs, scratch);
            if (where == "tmpfs" && !zip.empty())
                for (int n : parse_sizes(sizes))
                    bench_zip(caseconv, zip, where, root, n, runs, scratch);
            if (where == "tmpfs" && !zip.empty() && !unzip.empty())
                for (int n : parse_sizes(sizes))
                    bench_unzip(caseconv, zip, unzip, where, root, n, runs, scratch);
            if (where == "tmpfs" && !tar.empty())
                for (int n : parse_sizes(sizes))
                    bench_untar(caseconv, tar, where, root, n, runs, scratch);
            // A refresh costs its looks at every case: the largest size alone.
            const int most = parse_sizes(sizes).back();
            if (where == "tmpfs" && !zip.empty()) {
                bench_zip_again(caseconv, zip, where, root, most, runs, scratch, false);
                bench_zip_again(caseconv, zip, where, root, most, runs, scratch, true);
                bench_zip_large(caseconv, zip, where, root, runs, scratch);
            }
            if (where == "tmpfs" && !zip.empty() && !unzip.empty())
                bench_one_core(caseconv, zip, unzip, where, root, runs, scratch);
            if (where == "tmpfs" && !zip.empty() && !unzip.empty())
                bench_unzip_again(caseconv, zip, unzip, where, root, most, runs, scratch);
            fs::remove_all(root);
        }
        if (fail_cases > 0) {
            const fs::path root = fs::path(tmpfs) / "caseconv-bench";
            bench_failures(programs, "tmpfs", root, fail_cases, runs, scratch);
            fs::remove_all(root);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        fs::remove_all(scratch);
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
