#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/library/Symbol.h"

namespace runtime {

class DisplayObject;
class Platform;

// The asset library: every symbol of assets/library/*.xml, and the C++ classes bound to symbol
// names. Creating a name makes its bound class, else a plain clip or button from the symbol.
class Library {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    // Reads every *.xml in a folder through the platform, in name order. Problems are reported
    // as console lines naming file and line, collected in problems(); what could be read is kept.
    // Placements that cannot be built (a symbol that contains itself, or would build too many
    // objects) are left out, so the library is read before any clip is made from it.
    void loadDirectory(Platform& platform, const std::string& dir);
    // Reads one library file (or text, for tests); false if the XML itself is malformed.
    bool loadFile(Platform& platform, const std::string& path);
    bool loadText(const std::string& xml, const std::string& fileName);

    const Symbol* symbol(const std::string& name) const;
    const SoundDef* sound(const std::string& name) const;
    const std::map<std::string, Symbol>& symbols() const { return m_symbols; }
    const std::map<std::string, SoundDef>& sounds() const { return m_sounds; }
    double fps() const { return m_fps; }

    void bindClass(const std::string& name, Factory f) { m_classes[name] = std::move(f); }
    // A class that drawn symbols name as their base (base="InteractiveObject"): made from the symbol.
    using BaseFactory = std::function<std::shared_ptr<DisplayObject>(const Symbol&)>;
    void bindBaseClass(const std::string& name, BaseFactory f) { m_bases[name] = std::move(f); }
    bool hasBaseClass(const std::string& name) const { return m_bases.count(name) != 0; }
    bool hasClass(const std::string& name) const { return m_classes.count(name) != 0; }
    // A file a library names (art, a sound) is a relative path that stays inside its folder.
    static bool staysInside(const std::string& path);
    bool knows(const std::string& name) const { return hasClass(name) || symbol(name); }

    // Never null: an unknown name gives an empty clip and a console line (once per name).
    std::shared_ptr<DisplayObject> create(const std::string& name);
    // Makes the plain object a symbol describes (no class lookup): what bound classes build on.
    std::shared_ptr<DisplayObject> createPlain(const Symbol& s);

    const std::vector<std::string>& problems() const { return m_problems; }
    void report(const std::string& line);

private:
    // A cycle of clip placements reachable from these symbols, as (symbol, placement index)
    // steps; empty if there is none.
    std::vector<std::pair<std::string, size_t>> findCycle(const std::vector<std::string>& from) const;
    void refuseCycles(const std::vector<std::string>& fresh);
    // Leaves out the placements that would make one instance of a symbol build too many objects.
    void refuseHeavy();

    std::map<std::string, Symbol> m_symbols;
    std::map<std::string, SoundDef> m_sounds;
    std::map<std::string, Factory> m_classes;
    std::map<std::string, BaseFactory> m_bases;
    std::vector<std::string> m_problems;
    std::map<std::string, bool> m_reportedUnknown;
    double m_fps = 40;
    int m_loadingDirectory = 0;  // loadDirectory checks the weights once, after its last file
};

}  // namespace runtime
