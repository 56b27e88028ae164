#pragma once
// Builds object trees from JSON (scenes, templates, clones): objects, their transforms, blocks,
// components with their fields, children and nested template instances; then resolves the
// references of each file to the objects just made. Callers wrap it in World::BeginConstruction /
// EndConstruction so Awake and OnEnable see the finished tree. A template is built from its JSON
// the first time and from its TemplateForm after that. Engine-internal.
#include "engine/content/Template.h"
#include "engine/content/internal/ContentFiles.h"
#include "engine/content/internal/JsonReader.h"
#include "engine/content/internal/TemplateForm.h"

#include <nlohmann/json.hpp>

namespace engine {
class Transform;
}

namespace engine::content {

class TreeBuilder final : public RefSink {
public:
    explicit TreeBuilder(const CloneTable* clone = nullptr) : clone(clone) {}

    // False: every template is built from its JSON, and no form is recorded (to compare the two).
    void SetUseForms(bool use) { useForms = use; }

    // One instance of a template under `parent` (the scene root when null); null on failure.
    GameObject* BuildTemplate(const Template& tpl, Transform* parent);
    // The objects of a scene file ("objects": [...]) at the root of the active scene.
    void BuildScene(const nlohmann::ordered_json& objects, const std::string& file);
    // One object tree of `file` (a clone written by TreeWriter).
    GameObject* BuildTree(const nlohmann::ordered_json& root, const std::string& file, Transform* parent);

    int Errors() const { return errors; }
    // Activations an instance's overrides asked for (an inactive template root made active, a
    // disabled component enabled): they would run Awake before the tree is complete, so the
    // caller applies them right after World::EndConstruction.
    void ApplyDeferredActivations();

    void AddRef(PendingRef ref) override;

private:
    struct Scope {
        ContentLog log;
        std::vector<std::pair<std::string, ObjectId>> roots; // the file's top-level objects by their names in the file
        std::vector<PendingRef> refs;
    };

    // `rec`, when given, gets what was built, for the template's form.
    GameObject* BuildNode(const nlohmann::ordered_json& node, Transform* parent, const std::string& parentPath,
                          FormNode* rec = nullptr);
    void ApplyObject(const nlohmann::ordered_json& node, GameObject* go, bool instance, const std::string& objectPath,
                     FormNode* rec);
    void ApplyComponents(const nlohmann::ordered_json& list, GameObject* go, bool instance, FormNode* rec);
    // The same from a form: the checks that depend on where the instance is built (nesting depth,
    // template cycles) are made again, with the same log lines.
    GameObject* PlayNode(const FormNode& n, Transform* parent, const std::string& parentPath);
    void PlayObject(const FormNode& n, GameObject* go, bool instance);
    void PlayComponents(const FormNode& n, GameObject* go, bool instance);
    // Plays `tape` into `reflect`; one that does not fit reads `node` instead and marks the form
    // stale. `catchFaults`: an exception of Reflect is logged at the object and field given.
    template <class F>
    void PlayFields(const FieldTape& tape, const nlohmann::ordered_json* node, std::initializer_list<std::string_view> ignored,
                    const std::string& objectPath, const std::string& field, bool catchFaults, F&& reflect);
    // A template cycle or too deep a chain of them at `path`, given the templates being built.
    bool IsCycle(const std::string& path) const;
    void ReportCycle(const std::string& path);
    void Resolve(Scope& scope);
    GameObject* FindPath(const Scope& scope, const std::string& path) const;
    ContentLog& Log() { return scopes.back()->log; }

    const CloneTable* clone;
    std::vector<Scope*> scopes; // innermost last
    std::vector<std::string> templateStack;
    std::vector<ObjectId> deferredActive;
    int depth = 0; // objects being built, outermost first
    int errors = 0;
    bool useForms = true;
    TemplateForm* playing = nullptr; // the form of the innermost template built from one
};

} // namespace engine::content
