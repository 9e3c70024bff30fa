#pragma once

#include <string>

#include "game/data/Values.h"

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

}  // namespace lurkpaw
