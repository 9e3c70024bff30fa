#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/headless/HeadlessPlatform.h"
#include "runtime/Runtime.h"

namespace fuzz {

// What the fuzz targets share: a quiet console, one headless platform, and a scratch data folder
// emptied for each input (in memory where the system has one, since every store write syncs).
platform::HeadlessPlatform& headless();
std::string freshDataDir();
void quiet();

// The whole game as the command line boots it, afresh for each input, on the shipped library
// (read once and copied, which is what keeps an input quick).
class FuzzGame {
public:
    // On an empty data folder, or one that holds this lpw2.json.
    explicit FuzzGame(const std::optional<std::string>& store = std::nullopt);
    ~FuzzGame();
    FuzzGame(const FuzzGame&) = delete;
    FuzzGame& operator=(const FuzzGame&) = delete;

    runtime::Runtime& rt() { return *m_rt; }

private:
    std::unique_ptr<runtime::Runtime> m_rt;
};

}  // namespace fuzz
