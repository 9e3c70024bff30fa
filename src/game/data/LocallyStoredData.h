#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/Debug.h"
#include "game/data/Values.h"

namespace runtime {
class LocalStore;
}

namespace lurkpaw {

// The player's progress and settings: two JSON maps kept as JSON texts in the runtime's
// store record ("key_value" and "complex_arr"). Every "key_value" write reaches storage at once.
class LocallyStoredData {
public:
    explicit LocallyStoredData(const std::string& storeName = "");

    void write(const std::string& key, const Value& value, const std::string& type);
    // The stored value (null when absent); nothing at all for an unknown type or an empty key.
    std::optional<Value> read(const std::string& type, const std::string& key);
    void eraseAllData();
    // Keeps the file as it was read before a damaged entry is written over (once per run).
    void keepCopyAside(const std::string& why);
    // The keys of the "key_value" map as last loaded or written.
    std::vector<std::string> keys() const;

    // While one lives, a "key_value" write leaves alone a key the map held when it was made
    // ("configured" apart): first-run values then only fill in what a store with progress lacks.
    class KeepStored {
    public:
        explicit KeepStored(LocallyStoredData& lsd);
        ~KeepStored() { m_lsd.m_kept.clear(); }
        KeepStored(const KeepStored&) = delete;
        KeepStored& operator=(const KeepStored&) = delete;

    private:
        LocallyStoredData& m_lsd;
    };

    static inline const std::string KEY_VALUE = "key_value";
    static inline const std::string COMPLEX_ARR = "complex_arr";

private:
    void load();
    runtime::LocalStore* record();
    std::string m_name;
    Value m_keyValue = Value::object();
    Value m_complex = Value::object();
    Debug m_debug{"LSD", true};
    std::set<std::string> m_kept;
};

}  // namespace lurkpaw
