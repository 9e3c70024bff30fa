/*
 * Builds Facebook page addresses by encoding each value separately, so a "&" or "=" inside a link
 * cannot be read as part of the outer query.
 */
#include "game/services/WebAddress.h"

namespace lurkpaw {

std::string urlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so the string need not grow in the loop.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, gives "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string facebookShareAddress(const std::string& link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + urlEncode(link);
}

std::string facebookSendAddress(const std::string& appId, const std::string& link) {
    return "https://www.facebook.com/dialog/send?app_id=" + urlEncode(appId) + "&link=" + urlEncode(link) +
           "&redirect_uri=" + urlEncode(link);
}

}  // namespace lurkpaw
