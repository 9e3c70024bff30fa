/*
 * Gives a test its own directory for as long as the object lives, so tests that run side by side
 * cannot meet in the same files.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh directory under the system's temp directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lurkpaw-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so m_path can be set only afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp directory");
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failures without throwing from the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name) const { return (m_path / name).string(); }

    std::string write(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is written out
        // before the path is returned.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }

private:
    std::filesystem::path m_path;
};
