#pragma once

#include <cstdint>
#include <string>

namespace lurkpaw {

class LocallyStoredData;

// Free taps for a share or an invitation that the game cannot see made (the desktop's Facebook
// is a web page the browser tells nothing back about) are paid once a day per kind ("share",
// "invite"). The day of the last one paid is kept in the store, so starting again pays nothing
// more; confirmed dialogs are not paced at all.
class ShareAllowance {
public:
    ShareAllowance(LocallyStoredData& lsd, std::string today) : m_lsd(lsd), m_today(std::move(today)) {}

    // The player's calendar day of a moment, "2026-01-03".
    static std::string dayOf(std::int64_t epochMs);
    // The store key that holds the day a kind was last paid.
    static std::string keyFor(const std::string& kind) { return "fb_paid_day_" + kind; }

    // No reward of this kind has been paid today.
    bool due(const std::string& kind);
    // Today's reward of this kind is paid.
    void spend(const std::string& kind);

private:
    LocallyStoredData& m_lsd;
    std::string m_today;
};

}  // namespace lurkpaw
