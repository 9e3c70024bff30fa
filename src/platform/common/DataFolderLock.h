#pragma once

#include <string>

namespace platform {

// Holds the data folder for this process, so that two games on one folder (a double launch)
// cannot write stale progress over each other's: an advisory flock(2) on <dir>/lurkpaw.lock,
// let go when the object goes or the process ends, however it ends (the kernel drops the lock,
// so a crash never locks the player out). A folder that cannot hold a lock file (it cannot be
// made, or it is a file) is not held, and not busy either: the stores then say what fails.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Another process (or another lock in this one) holds the folder.
    bool busy() const { return m_busy; }
    bool held() const { return m_fd >= 0 && !m_busy; }
    // For a busy folder: one line saying who holds it and what to do.
    std::string message() const;

    static inline const char* kFileName = "lurkpaw.lock";

private:
    std::string m_dir;
    int m_fd = -1;
    bool m_busy = false;
    std::string m_holder;  // the holder's process id, as it wrote it
};

}  // namespace platform
