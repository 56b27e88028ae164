#pragma once
// Base of authored data assets (catalogues, tables, settings): a JSON file with a "type".
#include <string>

namespace engine {

class Fields;

class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual const char* TypeName() const { return "DataAsset"; }
    virtual void Reflect(Fields& f) {}
    // Runs after the fields were loaded.
    virtual void OnLoaded() {}
    std::string name; // the resource path it was loaded from
};

#define ENGINE_DATA_ASSET(T) \
public:                      \
    const char* TypeName() const override { return #T; }

} // namespace engine
