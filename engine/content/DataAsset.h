#pragma once
// Base of authored data assets (catalogues, tables, settings): a JSON file with a "type".
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Fields;
class ComplaintCounter;

class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual const char* TypeName() const { return "DataAsset"; }
    virtual void Reflect(Fields& f) {}
    // Runs after the fields were loaded.
    virtual void OnLoaded() {}
    // A warning about a loaded value the behaviour cannot use, naming the file and the field
    // ("levels[2].time"); the caller keeps a sound value in its place.
    // Of many alike reports (the same problem in every entry of a list) a handful are logged and
    // FinishReports gives the count of the rest.
    void ReportField(std::string_view field, std::string_view problem) const;
    // Logs how many alike reports were left out; the loader runs it after OnLoaded.
    void FinishReports() const;
    std::string name; // the resource path it was loaded from

private:
    mutable std::shared_ptr<ComplaintCounter> reports;
};

// Names a data-asset type for its files' "type" and the type registry: put it first in the class body.
#define ENGINE_DATA_ASSET(T)                                     \
public:                                                          \
    using DeclaredType = T;                                      \
    static constexpr const char* StaticTypeName() { return #T; } \
    const char* TypeName() const override { return #T; }

} // namespace engine
