/*
 * Picks the sink from OUT's name alone; the caller owns what it returns.
 */
#include "upload_out.h"

#include "folder.h"
#include "upload_folder.h"
#include "upload_zip.h"

std::unique_ptr<UploadSink> upload_sink_for(const char *out, const RunOptions &options)
{
    return is_zip_name(out) ? zip_sink(out, options) : folder_sink(out, options);
}
