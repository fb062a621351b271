#pragma once

#include "package_format.h"

#include <string>
#include <vector>

/// Takes into `context` the cases of the folder `top` (listed as `listed`, or listed now) and
/// those of the folders below it, by their names: NAME.in with NAME.ans, .out or .sol, or a
/// folder of NAME.in.N. Each folder's cases come before its subfolders', or among them where
/// the context's order interleaves them. In a cases folder (`in_cases`) the folders of a
/// package's validator data are passed over, and so are OUT and folders whose name begins with
/// a dot. No depth of folders takes more than the paths' own room. Where `top` itself cannot
/// be listed, the context is told so; a subfolder that cannot is left out.
void walk_by_names(ReaderContext &context, const std::string &top, bool in_cases,
                          std::vector<FolderEntry> &&listed = {});
