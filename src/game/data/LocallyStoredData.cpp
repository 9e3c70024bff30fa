/*
 * Keeps two maps of named JSON values, each saved as one JSON text under its own property of a
 * local store. A read first loads both maps from the store, so what the store holds wins over
 * memory; a write changes the map in memory and then replaces the whole text. Only key/value
 * writes flush at once. When there is no store, the maps still serve the run from memory.
 */
#include "game/data/LocallyStoredData.h"

#include <algorithm>
#include <cctype>

#include "runtime/Console.h"
#include "runtime/Runtime.h"
#include "runtime/io/JsonText.h"

namespace lurkpaw {

namespace {
std::string lower(std::string s) {
    // The unsigned char matters: tolower is undefined for a negative char, which bytes outside
    // ASCII can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

void logEntries(const Debug& d, const Value& v) {
    if (!v.is_object() && !v.is_array()) return;
    for (auto it = v.begin(); it != v.end(); ++it) {
        // An array's iterator has no key and would throw, so its index is counted from the start.
        std::string key = v.is_object() ? it.key() : std::to_string(std::distance(v.begin(), it));
        const Value& e = *it;
        std::string type = e.is_string()    ? "String"
                           : e.is_number()  ? "Number"
                           : e.is_boolean() ? "Boolean"
                           : e.is_array()   ? "Array"
                           : e.is_null()    ? "null"
                                            : "Object";
        d.show(key + " - " + valueText(e) + "(" + type + ")");
        // Only objects are entered; an array inside is shown whole on its own line.
        if (e.is_object()) logEntries(d, e);
    }
}
}  // namespace

LocallyStoredData::LocallyStoredData(const std::string& storeName)
    : m_name(storeName.empty() ? "lsd" : storeName) {
    load();
}

// The store is looked up at each use and may be null, so each caller checks it.
runtime::LocalStore* LocallyStoredData::record() {
    return runtime::Runtime::current().store(m_name);
}

void LocallyStoredData::load() {
    runtime::LocalStore* r = record();
    auto section = [&](const std::string& prop, Value& map, const char* none) {
        // The contains test comes first because indexing a missing property would add it. A
        // missing or null section leaves the map as it was.
        const Value* text = r && r->data().contains(prop) ? &r->data()[prop] : nullptr;
        if (!text || text->is_null()) {
            m_debug.show(none);
            return;
        }
        std::string s = text->is_string() ? text->get<std::string>() : text->dump();
        m_debug.show(s);
        const bool tooDeep = runtime::jsonTooDeep(s);
        // Text nested too deeply is never handed to the parser. It gets the same discarded value
        // that a failed parse gives with exceptions turned off, so one test below catches both.
        Value parsed = tooDeep ? Value(Value::value_t::discarded) : Value::parse(s, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            // A damaged section must not wipe what this run already knows, nor what the file
            // held: a copy is kept before anything is written over it.
            runtime::Console::line("LSD: the stored " + prop + " text is " +
                                   (tooDeep ? "nested too deeply" : "not a JSON object") + "; it is ignored");
            if (r) r->keepCopyAside("the stored " + prop + " could not be read");
            return;
        }
        map = std::move(parsed);
    };
    section(KEY_VALUE, m_keyValue, "no key_value data");
    section(COMPLEX_ARR, m_complex, "no complex_arr data");
}

void LocallyStoredData::keepCopyAside(const std::string& why) {
    if (runtime::LocalStore* r = record()) r->keepCopyAside(why);
}

void LocallyStoredData::write(const std::string& key, const Value& value, const std::string& type) {
    runtime::Console::line("Writting LSD " + key);
    if (key.empty()) {
        m_debug.show("ERROR: Invalid key '" + key + "'");
        return;
    }
    std::string t = lower(type);
    runtime::LocalStore* r = record();
    // A write to a kept key is dropped, and the value already held stays.
    if (t == KEY_VALUE && m_kept.count(key)) {
        m_debug.show("kept ['" + key + "'] = " + valueText(m_keyValue[key]));
    } else if (t == KEY_VALUE) {
        m_keyValue[key] = value;
        m_debug.show("added ['" + key + "'] = " + valueText(value));
        std::string text = jsonText(m_keyValue);
        if (r) r->data()[KEY_VALUE] = text;
        runtime::Console::line("After Writting LSD " + text);
        if (r) r->flush();
    } else if (t == COMPLEX_ARR) {
        m_complex[key] = value;
        if (r) r->data()[COMPLEX_ARR] = jsonText(m_complex);
    }
}

std::optional<Value> LocallyStoredData::read(const std::string& type, const std::string& key) {
    std::string t = lower(type);
    // The two empty answers differ: nullopt means an empty key or unknown type, a null value means
    // that the key is absent.
    if (key.empty() || (t != KEY_VALUE && t != COMPLEX_ARR)) return std::nullopt;
    load();
    Value& map = t == KEY_VALUE ? m_keyValue : m_complex;
    if (!map.contains(key)) return Value(nullptr);
    Value v = map[key];
    m_debug.show("key(" + key + ") value = " + valueText(v));
    if (t == COMPLEX_ARR) logEntries(m_debug, v);
    return v;
}

std::vector<std::string> LocallyStoredData::keys() const {
    std::vector<std::string> out;
    for (auto it = m_keyValue.begin(); it != m_keyValue.end(); ++it) out.push_back(it.key());
    return out;
}

// Marks the keys held in memory now, so later key/value writes leave them alone; keys added
// afterwards can still be changed.
LocallyStoredData::KeepStored::KeepStored(LocallyStoredData& lsd) : m_lsd(lsd) {
    for (const auto& k : lsd.keys())
        if (k != "configured") lsd.m_kept.insert(k);
}

// Only the store's data is emptied: the maps in memory keep their entries, since loading passes
// over a null section, and nothing is flushed here.
void LocallyStoredData::eraseAllData() {
    if (runtime::LocalStore* r = record()) {
        r->data()[KEY_VALUE] = nullptr;
        r->data()[COMPLEX_ARR] = nullptr;
    }
}

}  // namespace lurkpaw
