#pragma once

#include "package_format.h"
#include "package_markers.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The folder and the name of the file `path`, "/" between its parts, from the folder `root`,
/// into `folder` and `name`. Returns false where it would lead outside `root`, or names it in
/// a way some system reads otherwise: an empty part, ".", "..", a backslash or a colon.
bool split_inner_path(const std::string &root, std::string_view path, std::string &folder,
                      std::string &name);

/// Gives the text of the marker `root` was chosen by to `parse`, which returns nullptr or why
/// it cannot read it. Returns whether both went well; otherwise the package is refused as
/// "cannot read MARKER: why", status 2.
bool read_marker(ReaderContext &context, const FormatRoot &root,
                 const std::function<const char *(std::string_view text)> &parse);

/// Takes `cases` (paths from the folder `root`), where each of their files is there, as the
/// package's own file `listed_in` names them; otherwise refuses the package with the files
/// that are not, or with a name that would lead outside `root` or, through a link, outside the
/// FOLDERs. Each case is made as it is looked for, and only those there are kept. While a zip
/// is read (read_from_zip), a file is read from the folder `beside` of the files before it,
/// where that holds it, as a judge that looks beside its archive first.
void take_listed(ReaderContext &context, const std::string &root, const std::string &listed_in,
                 const ListedCases &cases, const std::string *beside = nullptr);

/// As take_listed, for tests that the package's own file counts, where a test's input or
/// answer alone may be missing: refused as "lists 3 tests, 1 without their answers: ...".
/// Where every answer is missing and every input there, the tests folder `tests` is noted as
/// one whose answers are yet to be made.
void take_counted(ReaderContext &context, const std::string &root, const std::string &listed_in,
                  const ListedCases &cases, const std::string &tests);

/// What makes the absent tests of the package whose tests folder is `tests`: "run its doall.sh,
/// or download the full package" where its root holds doall.sh, else "download the full
/// package".
std::string tests_remedy(const PackageFiles &files, const std::string &tests);

/// Whether `name` is `before`, at least one character, then `after`; that middle part into
/// `middle`. What a package's own file names by a pattern ("data#.in", "%03d.dat") is
/// recognised by, among the files it does not list.
bool name_between(std::string_view name, std::string_view before, std::string_view after,
                  std::string_view &middle);

/// Leaves out the files `names` of the folder `folder`, which the package's judge never reads,
/// told in one line: the first in natural order, "and N more", and `why`.
void leave_out_unread(ReaderContext &context, const std::string &folder,
                      const std::vector<std::string_view> &names, const std::string &why);

/// Takes the tests numbered N with their answers N.a of the folder `tests`, listed as
/// `entries`; where none has its answer, notes the folder as one whose answers are yet to be
/// made.
void take_numbered_tests(ReaderContext &context, const std::string &tests,
                         const std::vector<FolderEntry> &entries);
