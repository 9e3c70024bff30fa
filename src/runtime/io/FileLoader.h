#pragma once

#include <string>

#include "runtime/events/EventDispatcher.h"

namespace runtime {

// Loads a file shipped with the game by its plain name ("episodes.xml", from assets/data).
// The outcome arrives on a later step: Event::COMPLETE with data(), or an IOErrorEvent.
// A loader is one-shot: after telling the outcome it lets go of its listeners.
class FileLoader : public EventDispatcher {
public:
    void load(const std::string& plainName);
    const std::string& data() const { return m_data; }
    const std::string& fileName() const { return m_name; }

    // Error numbers, as the game logs them.
    static constexpr int kStreamError = 2032;

private:
    friend class Runtime;
    void deliver(bool ok, std::string data, std::string error);
    std::string m_name;
    std::string m_data;
};

}  // namespace runtime
