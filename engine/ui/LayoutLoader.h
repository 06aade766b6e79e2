#pragma once
// Loads widget trees from layout files: our own JSON format, documented in
// engine/ui/LAYOUT.md. A file is read, parsed, checked and built once and
// kept until purgeCache(); every load returns a fresh copy of that tree (a
// clone costs a tenth of building from the JSON, which lists of many rows
// feel). Any fault in a file throws LayoutError naming the file and the
// field: "res/ui/x.json: children[2].size: expected [w, h]".

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LayoutLoader {
public:
    // Reads a resource by name; nullopt when it is missing.
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;

    // Given a resource whose text failed to load (and why), another text to
    // try in its place; nullopt when there is none.
    using Fallback = std::function<std::optional<std::string>(const std::string& name, const std::string& why)>;

    explicit LayoutLoader(Reader reader, Fallback fallback = {});
    ~LayoutLoader();

    // A fresh widget tree of the file; throws LayoutError.
    WidgetPtr load(const std::string& name);
    // Reads, checks and builds the file ahead of its first load (at a moment
    // when nothing else is going on), so that the load only copies. A fault
    // is left for that load to report: false.
    bool preload(const std::string& name);
    void purgeCache();
    bool isCached(const std::string& name) const { return cache_.count(name) > 0; }

    // Checks a parsed layout against the schema; throws LayoutError.
    static void validate(const nlohmann::json& layout, const std::string& fileName);
    // Parses and checks a layout text; throws LayoutError.
    static nlohmann::json parse(const std::string& text, const std::string& fileName);
    // Builds the tree of a layout already checked by validate().
    static WidgetPtr build(const nlohmann::json& layout);

private:
    const WidgetPtr& built(const std::string& name);

    Reader reader_;
    Fallback fallback_;
    std::map<std::string, WidgetPtr> cache_;  // built once, never shown: each load clones it
};

}  // namespace engine::ui
