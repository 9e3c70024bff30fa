#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace runtime {

class Platform;

// A named persistent record of properties: one JSON file, <data dir>/<name>.json, replaced
// atomically on flush. A file that cannot be parsed is moved aside, never deleted.
class LocalStore {
public:
    LocalStore(Platform& platform, std::string dataDir, std::string name);

    nlohmann::json& data() { return m_data; }
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    // Writes the record to storage now; false (with a console line) if storage refused. A store
    // whose file exists but could not be read is never written: the run plays without saving
    // rather than replace progress it could not see.
    bool flush();
    bool readOnly() const { return m_readOnly; }
    // Called at every flush that storage refused (or that a store it could not read skipped), so
    // that the player can be told that progress is not kept.
    void onRefused(std::function<void()> f) { m_onRefused = std::move(f); }
    // Keeps a copy of the file as it was read (beside it, never over an earlier copy) before the
    // game writes over a part it could not understand. Once per run; false if nothing was kept.
    bool keepCopyAside(const std::string& why);

    // A store holds a few hundred bytes of progress; a file far bigger is damage, moved aside
    // without being read (a file of gigabytes would be read whole before it could be judged).
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

    // Store names become file names: letters, digits, '_' and '-' only.
    static bool validName(const std::string& name);

private:
    Platform& m_platform;
    std::string m_name;
    std::string m_path;
    nlohmann::json m_data = nlohmann::json::object();
    std::string m_original;  // the file's text as read
    bool m_readOnly = false;
    bool m_copied = false;
    bool m_toldReadOnly = false;
    bool m_toldRefused = false;
    std::function<void()> m_onRefused;
    std::string asideName() const;
    void moveAside(const std::string& what);  // the file, damaged past reading; the store starts empty
    std::string sameCopyAside();              // an earlier copy of the file as read, if there is one
};

}  // namespace runtime
