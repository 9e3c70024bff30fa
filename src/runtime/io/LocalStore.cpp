#include "runtime/io/LocalStore.h"

#include <algorithm>

#include "runtime/Console.h"
#include "runtime/io/JsonText.h"
#include "runtime/platform/Platform.h"

namespace runtime {

bool LocalStore::validName(const std::string& name) {
    // std::isalnum is undefined for negative values, hence the cast to unsigned char.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

LocalStore::LocalStore(Platform& platform, std::string dataDir, std::string name)
    : m_platform(platform), m_name(std::move(name)), m_path(std::move(dataDir) + "/" + m_name + ".json") {
    // A run killed while writing leaves its temporary file; the store itself is whole.
    std::string left = m_platform.discardInterruptedWrite(m_path);
    if (!left.empty()) Console::line("store: removed " + left + ", left by a run that ended while writing");
    if (!m_platform.fileExists(m_path)) return;
    if (auto size = m_platform.fileSize(m_path); size && *size > kMaxFileBytes) {
        moveAside("is " + std::to_string(*size) + " bytes, more than a store can hold (" +
                  std::to_string(kMaxFileBytes) + ")");
        return;
    }
    std::string error;
    auto text = m_platform.readFile(m_path, error);
    if (!text) {
        m_readOnly = true;
        Console::fault("store: cannot read " + m_path + ": " + error +
                       "; the file is left untouched and this run plays without saving");
        return;
    }
    m_original = *text;
    const bool tooDeep = jsonTooDeep(*text);
    auto parsed = tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded)
                          : nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        m_data = std::move(parsed);
        return;
    }
    moveAside(tooDeep ? "is nested more than " + std::to_string(kMaxJsonNesting) + " deep"
                      : "is not valid JSON");
}

void LocalStore::moveAside(const std::string& what) {
    std::string aside = asideName();
    // The progress starts again: standard error hears it too.
    if (m_platform.renameFile(m_path, aside))
        Console::fault("store: " + m_path + " " + what + "; moved aside to " + aside + "; starting fresh");
    else {
        // Written over, it would be gone: left as it is, and nothing is saved.
        m_readOnly = true;
        Console::fault("store: " + m_path + " " + what +
                       " and could not be moved aside; it is left as it is and "
                       "this run plays without saving");
    }
}

std::string LocalStore::asideName() const {
    std::string aside = m_path + ".corrupt-" + std::to_string(m_platform.epochMsAtStart());
    // Moving onto an earlier copy would delete it (a fixed clock repeats the start time).
    for (int n = 2; m_platform.fileExists(aside); ++n)
        aside = m_path + ".corrupt-" + std::to_string(m_platform.epochMsAtStart()) + "-" + std::to_string(n);
    return aside;
}

std::string LocalStore::sameCopyAside() {
    const std::string dir = m_path.substr(0, m_path.rfind('/'));
    const std::string prefix = m_name + ".json.corrupt-";
    std::string error;
    auto names = m_platform.listFiles(dir, "", error);
    if (!names) return "";
    for (const auto& n : *names) {
        if (n.compare(0, prefix.size(), prefix) != 0) continue;
        auto size = m_platform.fileSize(dir + "/" + n);
        if (size && *size != m_original.size()) continue;
        if (auto text = m_platform.readFile(dir + "/" + n, error); text && *text == m_original)
            return dir + "/" + n;
    }
    return "";
}

bool LocalStore::keepCopyAside(const std::string& why) {
    if (m_copied || m_original.empty()) return m_copied;
    // Damage that a start cannot mend (its first-run file is missing, say) is met at every start:
    // one copy of it is enough.
    if (std::string same = sameCopyAside(); !same.empty()) {
        m_copied = true;
        Console::line("store: " + m_path + ": " + why + "; a copy is kept in " + same + " already");
        return true;
    }
    std::string aside = asideName(), error;
    if (!m_platform.writeFileAtomic(aside, m_original, error)) {
        Console::fault("store: " + m_path + ": " + why + ", and no copy could be kept (" + error +
                       "); this run plays without saving");
        m_readOnly = true;
        return false;
    }
    m_copied = true;
    Console::fault("store: " + m_path + ": " + why + "; a copy is kept in " + aside);
    return true;
}

bool LocalStore::flush() {
    if (m_readOnly) {
        // Standard error heard it when the file could not be read.
        if (!m_toldReadOnly) Console::line("store: " + m_path + " is not written (it could not be read)");
        m_toldReadOnly = true;
        if (m_onRefused) m_onRefused();
        return false;
    }
    std::string error;
    // Bytes that are not UTF-8 become U+FFFD rather than an exception.
    const std::string text = m_data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!m_platform.writeFileAtomic(m_path, text, error)) {
        // Standard error hears it once; every refusal is a console line.
        const std::string line =
            "store: could not write " + m_path + ": " + error + "; progress cannot be saved";
        if (m_toldRefused)
            Console::line(line);
        else
            Console::fault(line);
        m_toldRefused = true;
        if (m_onRefused) m_onRefused();
        return false;
    }
    Console::trace("store written " + m_name);
    return true;
}

}  // namespace runtime
