#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a path that exists is when it is not a plain file ("is a directory", "is not a regular
// file": a device or a pipe, which would block a read); empty for a file or nothing at all.
std::string notAPlainFile(const std::string& path);

// The whole file as bytes; on failure nothing, and error names the file and the fault.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// The names (not paths) of the files in a folder that end in `suffix`, sorted; nothing and an
// error line naming the folder when it cannot be read.
std::optional<std::vector<std::string>> listFolder(const std::string& dir, const std::string& suffix,
                                                   std::string& error);

// Replaces path with content so that a crash at any moment leaves either the old or the new
// content: writes path + ".tmp", syncs it, renames it over path, then syncs the directory.
// Creates missing parent directories. On failure the old file is untouched, no .tmp is left
// behind, and error holds one line naming the file and the fault.
bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error);

// Removes the temporary file that a writeFileAtomic of path cut short by a crash left; its
// path, or empty when there was none.
std::string discardInterruptedWrite(const std::string& path);

// The steps of writeFileAtomic that a test can make fail.
enum class AtomicWriteStep { Open, Write, Sync, Rename };

// Test seam: while set, the hook is asked before each step and a true answer makes that step
// fail as if the system had refused it. Pass an empty function to clear it.
void setAtomicWriteFaultForTest(std::function<bool(AtomicWriteStep)> hook);

// Moves a file; false if it could not be moved.
bool renameFile(const std::string& from, const std::string& to);
bool fileExists(const std::string& path);

}  // namespace platform
