/*
 * Wraps POSIX and stdio file calls so that failures come back as a result, in several cases with a
 * one-line message, built by fault from errno. writeFileAtomic does the most: it writes a
 * temporary file beside the target, then renames it into place, and asks the test hook before four
 * of its steps. discardInterruptedWrite relies on the same ".tmp" name.
 */
#include "platform/common/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

namespace {

std::function<bool(AtomicWriteStep)>& faultHook() {
    // Lives inside the function so that it is constructed on first use, whatever the order of
    // static initialisation.
    static std::function<bool(AtomicWriteStep)> hook;
    return hook;
}

// True if the test seam asks this step to fail; sets errno as the system would.
bool injectedFault(AtomicWriteStep step) {
    auto& hook = faultHook();
    if (hook && hook(step)) {
        // fault reads errno for its message, so an injected failure needs a value there too.
        errno = EIO;
        return true;
    }
    return false;
}

// Call it straight after the failing call, before anything else can change errno.
std::string fault(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

std::string notAPlainFile(const std::string& path) {
    struct stat info;
    // A path that cannot be examined also gives an empty answer; readWholeFile then goes on to
    // fopen, which supplies the real reason.
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
    return S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file";
}

std::optional<std::string> readWholeFile(const std::string& path, std::string& error) {
    if (std::string what = notAPlainFile(path); !what.empty()) {
        error = path + ": cannot read: " + what;
        return std::nullopt;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = fault(path, "cannot open");
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    const bool failed = std::ferror(file);
    // fclose may overwrite errno, so the read's own value is kept for the message.
    const int savedErrno = errno;
    std::fclose(file);
    if (failed) {
        errno = savedErrno;
        error = fault(path, "cannot read");
        return std::nullopt;
    }
    return content;
}

std::optional<std::vector<std::string>> listFolder(const std::string& dir, const std::string& suffix,
                                                   std::string& error) {
    std::error_code ec;
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        // The length test comes first because the unsigned subtraction would wrap for a name
        // shorter than the suffix. For "a.svg" and ".svg" the comparison starts at 5 - 4 = 1.
        if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(n);
    }
    if (ec) {
        error = dir + ": cannot read the folder: " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool writeFileAtomic(const std::string& path, const std::string& content, std::string& error) {
    const std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    // A bare file name has no parent path; "." stands for the current folder here and in the
    // directory sync below.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = path + ": cannot create directory " + dir.string() + ": " + ec.message();
        return false;
    }

    // In the same folder as the target, because rename replaces a file atomically only within one
    // file system.
    const std::string temp = path + ".tmp";
    FILE* file = injectedFault(AtomicWriteStep::Open) ? nullptr : std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = fault(temp, "cannot create");
        // A fault after fopen created the file would leave it; cover that too.
        std::remove(temp.c_str());
        return false;
    }

    // Callers build the message before this runs, so errno still belongs to the failed step and
    // not to the clean-up.
    auto failAndClean = [&](const std::string& message) {
        if (file) std::fclose(file);
        std::remove(temp.c_str());
        error = message;
        return false;
    };

    // fflush moves stdio's buffer to the system; fsync below can only sync what has arrived there.
    if (injectedFault(AtomicWriteStep::Write) ||
        std::fwrite(content.data(), 1, content.size(), file) != content.size() || std::fflush(file) != 0) {
        return failAndClean(fault(temp, "cannot write"));
    }
    // Without the sync a power loss after the rename can leave an empty file under the old name.
    if (injectedFault(AtomicWriteStep::Sync) || ::fsync(fileno(file)) != 0) {
        return failAndClean(fault(temp, "cannot sync"));
    }
    const int closed = std::fclose(file);
    // fclose ends the stream even when it fails, so the pointer is cleared to keep failAndClean
    // from closing it twice.
    file = nullptr;
    if (closed != 0) return failAndClean(fault(temp, "cannot close"));

    if (injectedFault(AtomicWriteStep::Rename) || std::rename(temp.c_str(), path.c_str()) != 0) {
        return failAndClean(fault(path, "cannot replace"));
    }

    // Makes the rename itself durable. The new content is already in place, so a failure here
    // is not worth reporting as a failed write.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::string discardInterruptedWrite(const std::string& path) {
    const std::string temp = path + ".tmp";
    // A failed removal, whatever its cause, gives the same empty answer as no leftover file.
    return std::remove(temp.c_str()) == 0 ? temp : "";
}

void setAtomicWriteFaultForTest(std::function<bool(AtomicWriteStep)> hook) {
    // The hook is shared by the whole process and stays set until it is replaced.
    faultHook() = std::move(hook);
}

bool renameFile(const std::string& from, const std::string& to) {
    // On POSIX an existing file at the destination is replaced.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool fileExists(const std::string& path) {
    struct stat info;
    // True for folders and devices too, not just plain files.
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace platform
