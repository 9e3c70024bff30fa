#pragma once

#include <string>

#include "game/data/Values.h"

namespace pugi {
class xml_document;
}

namespace lurkpaw {

class LocallyStoredData;

// What the splash makes of the stored "configured" mark.
enum class FirstRunState {
    Configured,  // the boolean true
    Fresh,       // nothing else is stored: a new installation, the first-run configuration runs
    // Anything else ("true" as text, 1, false, missing) beside other keys: progress that must not
    // be reset. Said (a mark that is there but wrong on standard error too); first-run.xml then
    // fills in only what the store lacks.
    Doubtful,
};
FirstRunState firstRunState(LocallyStoredData& lsd);

// The first episode's budget when first-run.xml gives none that can be played.
inline constexpr double kFirstRunBudget = 51;
// The first episode's budget from first-run.xml's "ep_0_tap_count" value: one that is not a
// number is a fault of that file, said so, and the default is used instead.
double firstRunBudget(const std::string& value);
// "ep_taps" as a first start stores it (the default when the file has no "ep_0_tap_count").
Value firstRunBudgets(const pugi::xml_document& firstRun);

}  // namespace lurkpaw
