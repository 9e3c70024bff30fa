#include "game/services/ShareAllowance.h"

#include <ctime>

#include "game/data/LocallyStoredData.h"

namespace lurkpaw {

std::string ShareAllowance::dayOf(std::int64_t epochMs) {
    std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

bool ShareAllowance::due(const std::string& kind) {
    auto paid = m_lsd.read(LocallyStoredData::KEY_VALUE, keyFor(kind));
    // Any other day, earlier or (a clock set back) later, leaves today's reward due.
    return !paid || !paid->is_string() || paid->get<std::string>() != m_today;
}

void ShareAllowance::spend(const std::string& kind) {
    m_lsd.write(keyFor(kind), m_today, LocallyStoredData::KEY_VALUE);
}

}  // namespace lurkpaw
