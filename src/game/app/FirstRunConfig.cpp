/*
 * Copies the first-run settings from XML into the local store and guards the stored tap budgets
 * afterwards. gameConfig writes each entry in the form its readers need. On later runs
 * storedBudgetsReadable is the check, restoreFirstRunBudgets the repair, and storedBudgets hands
 * over the result, so they belong in that order.
 */
#include "game/app/FirstRunConfig.h"

#include <pugixml.hpp>

#include <sstream>

#include "game/core/Debug.h"
#include "game/data/LevelController.h"
#include "game/data/LocallyStoredData.h"
#include "game/data/StoredProgress.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace lurkpaw {

void FirstRunConfig::gameConfig(const pugi::xml_document& xml) {
    std::ostringstream doc;
    xml.save(doc, "  ", pugi::format_indent | pugi::format_no_declaration);
    std::string text = doc.str();
    // The saved XML ends in a newline, which would add an empty line to the log.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    m_debug.show(text);
    int i = 0;
    for (auto con : xml.child("config").children("con")) {
        std::string name = con.attribute("name").value();
        std::string value = con.attribute("value").value();
        m_debug.show("_configData[" + std::to_string(i++) + "]: " + name + " | " + value);
        if (name == "ep_0_tap_count") {
            // Stored as a list with one element, the budget of episode 0, because ep_taps is
            // indexed by episode.
            m_lsd.write("ep_taps", Value::array({numberValue(firstRunBudget(value))}),
                        LocallyStoredData::KEY_VALUE);
        } else if (name == "first_play_timestamp") {
            auto& rt = runtime::Runtime::current();
            // The entry's own value is ignored; the present time is written in its place.
            m_lsd.write(name, rt.formatDateTime(rt.epochNowMs()), LocallyStoredData::KEY_VALUE);
        } else if (name == "minigame_cat_multiplier" || name == "minigame_dog_multiplier") {
            m_lsd.write(name, numberValue(textToNumber(value)), LocallyStoredData::KEY_VALUE);
        } else {
            m_lsd.write(name, value, LocallyStoredData::KEY_VALUE);
        }
    }
    // Written after the loop, so the mark is set only once every entry has been handled.
    m_lsd.write("configured", true, LocallyStoredData::KEY_VALUE);
}

bool FirstRunConfig::storedBudgetsReadable() {
    // A missing entry becomes a null value, which is handed to the same check as a stored one.
    Value stored = m_lsd.read(LocallyStoredData::KEY_VALUE, "ep_taps").value_or(Value());
    if (LevelController::budgetsReadable(stored)) return true;
    std::string shown = jsonText(stored);
    // 57 characters and three dots keep the shown text to 60.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    runtime::Console::fault("the stored ep_taps " + shown +
                            " is not a list of numbers; the first-run budgets are restored");
    // The copy is taken here, before the caller can overwrite the damaged value with
    // restoreFirstRunBudgets.
    m_lsd.keepCopyAside("the stored ep_taps could not be read");
    return false;
}

void FirstRunConfig::restoreFirstRunBudgets(const pugi::xml_document& xml) {
    m_lsd.write("ep_taps", firstRunBudgets(xml), LocallyStoredData::KEY_VALUE);
}

std::vector<double> FirstRunConfig::storedBudgets() {
    Value stored = m_lsd.read(LocallyStoredData::KEY_VALUE, "ep_taps").value_or(Value());
    std::vector<double> taps;
    // Still damaged only when first-run.xml could not restore it: every episode stays locked.
    if (LevelController::budgetsReadable(stored) && stored.is_array())
        for (auto& v : stored) taps.push_back(asNumber(v));
    return taps;
}

}  // namespace lurkpaw
