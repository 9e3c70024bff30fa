#pragma once

#include <nlohmann/json.hpp>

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
    // Writes the record to storage now; false (with a console line) if storage refused.
    bool flush();

    // Store names become file names: letters, digits, '_' and '-' only.
    static bool validName(const std::string& name);

private:
    Platform& m_platform;
    std::string m_name;
    std::string m_path;
    nlohmann::json m_data = nlohmann::json::object();
};

}  // namespace runtime
