#pragma once

#include "package_files.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

/// A package's files in memory, each path ("/" between its folders, from the package's
/// folder) with its bytes; a folder is every prefix of a path. Its full paths begin with
/// kMemoryRoot. Nothing of it is a link or a zip.
using MemoryTree = std::map<std::string, std::string>;

/// The full path of the memory tree's own folder.
extern const char *const kMemoryRoot;

/// A source whose FOLDERs are those of `tree`, which it shares with the files it opens; OUT is
/// never one of them.
std::unique_ptr<PackageSource> memory_source(std::shared_ptr<const MemoryTree> tree);

/// The files of `tree`, as a source of `memory_source` opens them, each read in pieces of at
/// most `piece` bytes.
std::unique_ptr<PackageFiles> memory_files(std::shared_ptr<const MemoryTree> tree,
                                           std::size_t piece = SIZE_MAX);
