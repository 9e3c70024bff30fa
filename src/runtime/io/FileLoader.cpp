/*
 * Hands itself to the current Runtime as a shared pointer, so the loader must already be owned by
 * one; deliver() stores the data before dispatching, so COMPLETE handlers can read it.
 */
#include "runtime/io/FileLoader.h"

#include "runtime/Runtime.h"

namespace runtime {

void FileLoader::load(const std::string& plainName) {
    m_name = plainName;
    Runtime::current().queueLoad(std::static_pointer_cast<FileLoader>(shared_from_this()), plainName);
}

void FileLoader::deliver(bool ok, std::string data, std::string error) {
    if (ok) {
        m_data = std::move(data);
        Event e(Event::COMPLETE);
        dispatchEvent(e);
    } else {
        IOErrorEvent e(kStreamError, "Error #2032: Stream Error. URL: " + m_name + " (" + error + ")");
        dispatchEvent(e);
    }
    removeAllListeners();
}

}  // namespace runtime
