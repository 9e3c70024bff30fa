/*
 * Tells an untouched store from one already set up and from one holding progress without a valid
 * mark, and works out the first episode's tap budget. firstRunState changes nothing in the store:
 * it reads the mark, looks at the other keys and returns a state for its caller to act on.
 * firstRunBudgets finds the entry in the parsed XML and passes its text to firstRunBudget, which
 * puts the default in place of an unusable number.
 */
#include "game/data/StoredProgress.h"

#include <pugixml.hpp>

#include <cmath>

#include "game/data/LocallyStoredData.h"
#include "runtime/Console.h"

namespace lurkpaw {

FirstRunState firstRunState(LocallyStoredData& lsd) {
    Value mark = lsd.read(LocallyStoredData::KEY_VALUE, "configured").value_or(Value());
    // The type is tested first because get<bool>() throws on a value that is not a boolean. The
    // text "true" or the number 1 therefore falls through to the checks below.
    if (mark.is_boolean() && mark.get<bool>()) return FirstRunState::Configured;
    bool progress = false;
    // The mark does not count as progress, so a store holding just "configured": false is still
    // Fresh.
    for (const auto& k : lsd.keys()) progress = progress || k != "configured";
    if (!progress) return FirstRunState::Fresh;
    // Nothing stored is written over (the mark apart), so no copy is needed. A missing mark is what
    // a first start cut short leaves; any other means something else wrote the store: said loudly.
    if (mark.is_null()) {
        runtime::Console::line(
            "the store holds progress but no \"configured\"; it is kept, and first-run.xml "
            "only fills in what the store lacks");
    } else {
        std::string shown = jsonText(mark);
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        runtime::Console::fault("the stored \"configured\" is " + shown +
                                ", not true; the progress stored with it is kept, and first-run.xml only "
                                "fills in what the store lacks");
    }
    return FirstRunState::Doubtful;
}

double firstRunBudget(const std::string& value) {
    double n = textToNumber(value);
    if (std::isfinite(n)) return n;
    runtime::Console::fault("first-run.xml: ep_0_tap_count \"" + value +
                            "\" is not a number; the first episode gets " + numberText(kFirstRunBudget) +
                            " taps");
    return kFirstRunBudget;
}

Value firstRunBudgets(const pugi::xml_document& firstRun) {
    double budget = kFirstRunBudget;
    // Without a "config" element the loop runs zero times and the default stays; with several
    // matching entries the last one wins.
    for (auto con : firstRun.child("config").children("con"))
        if (std::string(con.attribute("name").value()) == "ep_0_tap_count")
            budget = firstRunBudget(con.attribute("value").value());
    return Value::array({numberValue(budget)});
}

}  // namespace lurkpaw
