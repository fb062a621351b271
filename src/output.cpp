#include "output.h"

#include "package_walk.h"
#include "upload_out.h"
#include "upload_sink.h"

#include <memory>

int run_output(const char *out, const std::vector<const char *> &folders, const RunOptions &options)
{
    Package package;
    if (const int status = read_package(disk_source(), folders, out, options, package); status != kExitOk)
        return status;
    const std::unique_ptr<UploadSink> sink = upload_sink_for(out, options);
    if (!sink->claim(package))
        return kExitUsage;
    // Told once OUT is known to be usable, so that a refused OUT gets its one line only.
    const bool left_out = tell_left_out(package.left_out);
    const std::vector<CaseFile> needed = sink->plan(package);
    Step step = sink->begin();
    for (auto file = needed.begin(); step != Step::given_up && file != needed.end(); ++file)
        step = worse(step, sink->put(*file));
    if (step != Step::given_up)
        step = worse(step, sink->finish(static_cast<int>(package.cases.size())));
    const bool unlisted = finish_listing(options);
    return left_out || unlisted || step != Step::ok ? kExitFailed : kExitOk;
}
