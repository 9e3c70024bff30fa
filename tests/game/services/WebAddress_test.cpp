#include "game/services/WebAddress.h"

#include <gtest/gtest.h>

#include "game/services/Settings.h"

namespace {

using lurkpaw::urlEncode;

struct EncodeCase {
    const char* text;
    const char* encoded;
};

class UrlEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTest, KeepsOnlyTheUnreservedCharacters) {
    EXPECT_EQ(urlEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UrlEncodeTest,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"},
                      // An address inside a query: every delimiter of it is escaped.
                      EncodeCase{"https://a.b/c?id=x&y=1#top",
                                 "https%3A%2F%2Fa.b%2Fc%3Fid%3Dx%26y%3D1%23top"},
                      // A blank is %20, never "+", which a server may read as a plus sign.
                      EncodeCase{"a b+c", "a%20b%2Bc"}, EncodeCase{"100%", "100%25"},
                      // UTF-8 byte by byte, upper-case hex.
                      EncodeCase{"caf\xc3\xa9", "caf%C3%A9"}, EncodeCase{"\x01\x7f\xff", "%01%7F%FF"}));

TEST(WebAddressTest, TheDesktopDialogsCarryTheGamesAddressWhole) {
    lurkpaw::Settings s;  // the built-in settings
    EXPECT_EQ(lurkpaw::facebookShareAddress(s.gameWebUrl),
              "https://www.facebook.com/sharer/sharer.php?u="
              "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dair.tarn.lurkpaw");
    EXPECT_EQ(
        lurkpaw::facebookSendAddress(s.facebookAppId, "https://x.y/?a=1&b=2"),
        "https://www.facebook.com/dialog/send?app_id=" + s.facebookAppId +
            "&link=https%3A%2F%2Fx.y%2F%3Fa%3D1%26b%3D2&redirect_uri=https%3A%2F%2Fx.y%2F%3Fa%3D1%26b%3D2");
    // An id from a settings file is escaped too, so it cannot add parameters of its own.
    EXPECT_EQ(lurkpaw::facebookSendAddress("1&x=2", "l"),
              "https://www.facebook.com/dialog/send?app_id=1%26x%3D2&link=l&redirect_uri=l");
}

}  // namespace
