#pragma once

#include <vector>

namespace pugi {
class xml_document;
}

namespace lurkpaw {

class Debug;
class LocallyStoredData;

// The first-run configuration (first-run.xml): copied into the store once per installation,
// and read again only to restore the first budgets over damaged ones. Its lines go to the
// controller's logger.
class FirstRunConfig {
public:
    FirstRunConfig(LocallyStoredData& lsd, const Debug& debug) : m_lsd(lsd), m_debug(debug) {}

    void gameConfig(const pugi::xml_document& xml);
    // False when the stored budgets are damaged ("ep_taps" is there but no list of numbers).
    bool storedBudgetsReadable();
    // Writes the first-run budgets of first-run.xml over damaged ones.
    void restoreFirstRunBudgets(const pugi::xml_document& xml);
    // The stored budgets, in episode order; none while they are damaged (every episode locked).
    std::vector<double> storedBudgets();

private:
    LocallyStoredData& m_lsd;
    const Debug& m_debug;
};

}  // namespace lurkpaw
