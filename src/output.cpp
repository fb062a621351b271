#include "output.h"

#include "out_lock.h"
#include "package_open.h"
#include "package_walk.h"
#include "upload_out.h"
#include "upload_sink.h"

#include <memory>
#include <string>
#include <string_view>

int run_output(const char *out, const std::vector<const char *> &folders, const RunOptions &options)
{
    RunOutcome outcome;
    Package package;
    read_package(disk_source(), folders, out, options, package, outcome);
    if (!outcome.ok())
        return outcome.status();
    // One run at a time on an OUT. Where no lock can be made beside it, the sink finds why it
    // cannot be written either.
    OutLock lock;
    if (const char *reason = options.dry_run ? nullptr : lock.take(out);
        reason != nullptr && std::string_view(reason) == kOutBusy) {
        outcome.refuse(std::string("cannot write ") + out,
                       std::string(kOutBusy) + ": nothing written");
        return outcome.status();
    }
    const std::unique_ptr<UploadSink> sink = upload_sink_for(out, options);
    sink->claim(package, outcome);
    if (outcome.refused())
        return outcome.status();
    const std::vector<PlannedFile> planned = sink->plan(package);
    sink->read_first(planned, outcome);
    if (outcome.refused())
        return outcome.status();
    // Told once OUT is known to be usable, so that a refused OUT gets its one line only.
    tell_left_out(package.left_out, outcome);
    sink->begin(outcome);
    for (auto file = planned.begin(); !outcome.refused() && file != planned.end(); ++file)
        sink->put(*file, outcome);
    if (!outcome.refused())
        sink->finish(static_cast<int>(package.cases.size()), outcome);
    if (finish_listing(options))
        outcome.failed();
    return outcome.status();
}
