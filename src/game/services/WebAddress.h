#pragma once

#include <string>
#include <string_view>

namespace lurkpaw {

// Percent-encodes text for a query value: every byte but the unreserved letters, digits and
// "-._~" becomes %XX (UTF-8 bytes one by one), so an address inside an address stays whole.
std::string urlEncode(std::string_view text);

// Facebook's web pages that stand in for the app's dialogs on a desktop.
// The share page for a link.
std::string facebookShareAddress(const std::string& link);
// The send dialog: the application's id, the link sent, and where Facebook returns afterwards.
std::string facebookSendAddress(const std::string& appId, const std::string& link);

}  // namespace lurkpaw
