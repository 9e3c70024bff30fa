#include "platform/common/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

namespace platform {

DataFolderLock::DataFolderLock(const std::string& dir) : m_dir(dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = dir + "/" + kFileName;
    // Close-on-exec: a browser started for a share must not hold the folder after the game ends.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = m_fd >= 0;
    if (!writable) m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only folder still locks
    if (m_fd < 0) return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        if (writable && ::ftruncate(m_fd, 0) == 0) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::pwrite(m_fd, pid.data(), pid.size(), 0) < 0) {
                // The process id only makes a refusal's message clearer.
            }
        }
        return;
    }
    if (errno != EWOULDBLOCK) {
        ::close(m_fd);  // a file system without locks: play as before
        m_fd = -1;
        return;
    }
    m_busy = true;
    char text[32] = {};
    const ssize_t got = ::pread(m_fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<size_t>(got) : 0);
    pid.erase(std::find_if(pid.begin(), pid.end(), [](unsigned char c) { return !std::isdigit(c); }),
              pid.end());
    m_holder = pid;
    ::close(m_fd);
    m_fd = -1;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing lets go of the lock
}

std::string DataFolderLock::message() const {
    return "another Lurkpaw" + (m_holder.empty() ? std::string() : " (process " + m_holder + ")") +
           " is playing on the progress in " + m_dir +
           "; close it first (two games on one folder would write over each other's progress), or "
           "give another folder with --data-dir";
}

}  // namespace platform
