/*
 * Makes GameObjects from a JSON tree, or replays a template's recorded form to the same result.
 * Each entry point opens a Scope, builds its nodes depth first, resolves the references gathered
 * on the way and closes the Scope, so every file has its own log, roots and references. An
 * instance builds its nested template completely, references included, before its own overrides
 * are applied. The Build and Apply methods read JSON and fill a form when one is passed. The Play
 * methods follow the same order of steps from a form, so a change to one side needs the same
 * change on the other.
 */
#include "engine/content/internal/TreeBuilder.h"

#include "engine/content/ObjectBlocks.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/internal/FieldTapeReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine::content {

using json = nlohmann::ordered_json;

namespace {

// A transform as authored: local position, rotation (Euler angles) and scale.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    // Callers fill the Placement from the live transform first and write all three values back
    // afterwards, so a field the reader leaves alone keeps its present value.
    void Reflect(Fields& f)
    {
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

// Keys ApplyObject accepts without a warning, besides the keys of the registered object blocks. A
// key newly handled there has to be added here too.
constexpr std::string_view OBJECT_KEYS[] = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};
// Templates that may be open at once: with 64 on the stack, the next nested one is refused as if
// it were a cycle.
constexpr size_t MAX_TEMPLATE_DEPTH = 64;
// Deeper trees are refused rather than risking the stack on a malformed file.
constexpr int MAX_OBJECT_DEPTH = 200;

// Counts one level for as long as BuildNode or PlayNode runs and takes it back on each way out,
// early returns and exceptions included. The counter belongs to the builder, so it runs on through
// nested templates. An instance takes two levels: if its own node is at 5, the root of its
// template is at 6.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// Files the reference with the innermost open file, so a path written in a nested template is
// looked up among that template's objects and not those of the file using it. Needs an open Scope.
void TreeBuilder::AddRef(PendingRef ref) { scopes.back()->refs.push_back(std::move(ref)); }

// Takes one of three ways: plays the recorded form, builds from JSON while recording one, or just
// builds from JSON. The Scope is a local held by pointer in `scopes`, so it must be popped before
// this returns.
GameObject* TreeBuilder::BuildTemplate(const Template& tpl, Transform* parent)
{
    const TemplateData& data = tpl.Data();
    Scope scope;
    scope.log.file = data.file;
    scopes.push_back(&scope);
    templateStack.push_back(tpl.Path());
    // Read before the build: if the cache generation changes while the instance is being built,
    // the form keeps the older number and the next instance drops it.
    uint64_t generation = Resources::CacheGeneration();
    if (data.form && data.form->generation != generation) {
        data.form.reset();
        // Lets the last branch's neighbour record again; with formTried still set, the template
        // would be built from JSON from here on.
        data.formTried = false;
    }
    GameObject* go = nullptr;
    if (useForms && data.form) {
        // Held here: a form found stale is dropped from the template while this instance still plays it.
        std::shared_ptr<TemplateForm> form = data.form;
        // PlayFields marks `playing` as stale, so it must name the form of the template being
        // played. A nested template puts its own form here and gives the outer one back when done,
        // also on an exception.
        TemplateForm* outer = std::exchange(playing, form.get());
        try {
            go = PlayNode(form->root, parent, "");
        } catch (...) {
            playing = outer;
            throw;
        }
        playing = outer;
        Resolve(scope);
        if (form->stale) {
            // formTried stays set, so no new form is recorded and later instances take the last
            // branch.
            data.form.reset();
            Debug::Log("Templates: " + data.file + " reads its fields otherwise than on its first instance; it is read from its file from now on");
        }
    } else if (useForms && !clone && !data.formTried) {
        // Set before the outcome is known, so a template whose first instance logs a problem is
        // not recorded again for each later one.
        data.formTried = true;
        auto form = std::make_shared<TemplateForm>();
        go = BuildNode(data.root, parent, "", &form->root);
        Resolve(scope);
        // Checked after Resolve because an unresolved reference counts as an error as well.
        // Problems inside a nested template are counted in that template's own Scope and do not
        // keep this form from being stored.
        if (go && scope.log.errors == 0 && scope.log.warnings == 0) {
            form->generation = generation;
            data.form = std::move(form);
        }
    } else {
        go = BuildNode(data.root, parent, "");
        Resolve(scope);
    }
    templateStack.pop_back();
    scopes.pop_back();
    // Only errors reach the builder's total; warnings matter just for the decision to keep a form.
    errors += scope.log.errors;
    return go;
}

// All objects of the list share one Scope and are resolved after the last is built, so a reference
// may point to an object further down the list. An object that fails is logged and the others are
// still built.
void TreeBuilder::BuildScene(const json& objects, const std::string& file)
{
    Scope scope;
    scope.log.file = file;
    scopes.push_back(&scope);
    if (!objects.is_array()) {
        scope.log.fields = {"objects"};
        scope.log.Error(std::string("expected a list of objects, got ") + KindName(objects));
    } else {
        for (const json& node : objects) BuildNode(node, nullptr, "");
    }
    Resolve(scope);
    scopes.pop_back();
    errors += scope.log.errors;
}

// Works as BuildScene does for a single object, but under a given parent. The file is not put on
// the template stack, and nothing is recorded for the tree itself; templates inside it still use
// their forms.
GameObject* TreeBuilder::BuildTree(const json& root, const std::string& file, Transform* parent)
{
    Scope scope;
    scope.log.file = file;
    scopes.push_back(&scope);
    GameObject* go = BuildNode(root, parent, "");
    Resolve(scope);
    scopes.pop_back();
    errors += scope.log.errors;
    return go;
}

// Runs in the order queued: for one object its components come first, then what its children
// queued, then the object itself.
void TreeBuilder::ApplyDeferredActivations()
{
    // The list is moved out first, so anything queued while these activations run goes to a fresh
    // list and does not disturb the loop. Ids are stored instead of pointers, and one that no
    // longer resolves is skipped.
    auto list = std::move(deferredActive);
    deferredActive.clear();
    for (ObjectId id : list) {
        Object* o = ObjectTable::Get().Resolve(id);
        if (auto* go = dynamic_cast<GameObject*>(o)) go->SetActive(true);
        else if (auto* c = dynamic_cast<Component*>(o)) c->SetEnabled(true);
    }
}

// Creates the object, or the instance of the template the node names, then applies the node's keys
// to it. Null means this node and all below it were skipped; the caller goes on with the next. An
// empty parentPath marks a top-level object of the file.
GameObject* TreeBuilder::BuildNode(const json& node, Transform* parent, const std::string& parentPath, FormNode* rec)
{
    // Stays valid while nested templates push onto `scopes`, since that vector holds pointers to
    // the Scopes and not the Scopes themselves.
    ContentLog& log = Log();
    LogPlace place(log);
    DepthGuard guard(depth);
    // The outermost object has depth 1, so 200 levels are built and the 201st is refused. Its name
    // has not been read yet, hence the log line names the parent.
    if (depth > MAX_OBJECT_DEPTH) {
        log.objectPath = parentPath;
        log.Error("objects are nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep (the rest is skipped)");
        return nullptr;
    }
    if (!node.is_object()) {
        log.objectPath = parentPath;
        log.Error(std::string("expected an object {\"name\": ...}, got ") + KindName(node));
        return nullptr;
    }
    std::string name;
    auto n = node.find("name");
    // A name that is not a string counts as missing here, so the object still gets a fallback
    // name; ApplyObject logs the wrong type.
    if (n != node.end() && n->is_string()) name = n->get<std::string>();

    GameObject* go = nullptr;
    auto tplKey = node.find("template");
    if (tplKey != node.end()) {
        if (!tplKey->is_string()) {
            log.objectPath = parentPath.empty() ? (name.empty() ? "?" : name) : parentPath + "/" + (name.empty() ? "?" : name);
            log.fields = {"template"};
            log.Error(std::string("expected a template path, got ") + KindName(*tplKey));
            return nullptr;
        }
        std::string path = tplKey->get<std::string>();
        // Tested before the load but reported further down, when the object path for the log line
        // is known.
        bool cycle = IsCycle(path);
        std::shared_ptr<Template> tpl = Resources::Load<Template>(path);
        // An unnamed instance goes by its template's root name (or the template's file name).
        if (name.empty()) name = tpl ? tpl->Name() : path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        log.objectPath = objectPath;
        log.fields = {"template"};
        if (cycle) {
            ReportCycle(path);
            return nullptr;
        }
        if (!tpl) {
            log.Error("template \"" + path + "\" could not be loaded (instance skipped)");
            return nullptr;
        }
        log.fields.clear();
        // Only the instance is recorded: which template it uses and, in ApplyObject, what it
        // overrides. The nested template's own objects belong to that template's form and are not
        // copied into this one.
        if (rec) {
            rec->name = name;
            rec->objectPath = objectPath;
            rec->templatePath = path;
            rec->nested = tpl;
        }
        go = BuildTemplate(*tpl, parent);
        if (!go) return nullptr;
        log.objectPath = objectPath;
        ApplyObject(node, go, true, objectPath, rec);
    } else {
        if (name.empty()) name = "GameObject";
        std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        log.objectPath = objectPath;
        if (rec) {
            rec->name = name;
            rec->objectPath = objectPath;
        }
        go = GameObject::Create(name, parent);
        ApplyObject(node, go, false, objectPath, rec);
    }
    // Entered after ApplyObject, so the name includes an instance's override. A template whose
    // root is itself an instance has that object in two Scopes: in the nested one under the name
    // it had there, in this one under its final name.
    if (parentPath.empty()) scopes.back()->roots.emplace_back(go->name, go->Id());
    return go;
}

// Applies the keys in a fixed order, whatever their order in the JSON. A value of the wrong type
// is logged and left out while the rest is still applied. `instance` matters only to the
// components, which may then change ones that already exist.
void TreeBuilder::ApplyObject(const json& node, GameObject* go, bool instance, const std::string& objectPath, FormNode* rec)
{
    ContentLog& log = Log();
    auto field = [&](const char* key) -> const json* {
        auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    };
    auto wrong = [&](const char* key, const std::string& message) {
        LogPlace place(log);
        log.fields = {key};
        log.Error(message);
    };

    if (const json* j = field("name")) {
        if (j->is_string()) {
            go->name = j->get<std::string>();
            // Kept apart from the name the node was made with: an unnamed instance has a derived
            // name for log paths, but its object keeps the name its template gave it.
            if (rec) rec->rename = go->name;
        } else wrong("name", std::string("expected a string, got ") + KindName(*j));
    }
    if (const json* j = field("tag")) {
        if (j->is_string()) {
            go->tag = j->get<std::string>();
            if (rec) rec->tag = go->tag;
        } else wrong("tag", std::string("expected a string, got ") + KindName(*j));
    }
    // Accepts a known layer name or a whole number: 31 is taken, 32 and 2.5 are logged with the
    // value found.
    if (const json* j = field("layer")) {
        if (j->is_string()) {
            int layer = LayerMask::NameToLayer(j->get_ref<const std::string&>());
            if (layer < 0) wrong("layer", "unknown layer \"" + j->get<std::string>() + "\"");
            else go->layer = layer;
        } else if (j->is_number_integer() && j->get<int64_t>() >= 0 && j->get<int64_t>() < 32) {
            go->layer = j->get<int>();
        } else {
            wrong("layer", "expected a layer name or a number 0..31, got " + (j->is_primitive() ? j->dump() : std::string(KindName(*j))));
        }
        // The form holds the resulting number, so a layer name is not looked up again on replay.
        // After a faulty layer this records the old one, which does no harm because the logged
        // error discards the form.
        if (rec) rec->layer = go->layer;
    }
    if (const json* j = field("transform")) {
        Transform* t = go->transform();
        // On an instance these are the values its template has just set, so they are the base the
        // override is applied to.
        Placement p{t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()};
        LogPlace place(log);
        log.fields = {"transform"};
        JsonReader reader(*j, log, this, clone);
        if (rec) {
            rec->hasTransform = true;
            // Points into the template's JSON, which must therefore stay in place for as long as
            // the form is played; PlayFields reads it when the tape does not fit.
            rec->transformNode = j;
            reader.Record(&rec->transform);
        }
        reader.ReadObject([&](Fields& f) { p.Reflect(f); });
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
    }
    // Blocks are applied in the order of the registry, before any component is made. One without a
    // reflect function is passed over here, yet its key still counts as known below.
    for (const ObjectBlock& block : ObjectBlocks::All()) {
        const json* j = field(block.key.c_str());
        if (!j || !block.reflect) continue;
        LogPlace place(log);
        log.fields = {block.key};
        JsonReader reader(*j, log, this, clone);
        if (rec) {
            // The reference and the tape pointer given to the reader hold only until the next
            // emplace_back, so each block must be read to its end within its own turn of the loop.
            FormBlock& b = rec->blocks.emplace_back();
            b.key = block.key;
            b.reflect = block.reflect;
            b.node = j;
            reader.Record(&b.fields);
        }
        // A block that throws keeps what it had read so far, and the object goes on with its other
        // blocks. The error logged also keeps the form from being stored.
        try {
            reader.ReadObject([&](Fields& f) { block.reflect(go, f); });
        } catch (const std::exception& e) {
            log.Error(std::string("loading failed: ") + e.what());
        }
    }
    if (const json* j = field("components")) ApplyComponents(*j, go, instance, rec);
    // Children come after the object's own components, and each child is finished before the next
    // begins. A child's record is filled during its own call only, because the next emplace_back
    // may move it.
    if (const json* j = field("children")) {
        if (!j->is_array()) wrong("children", std::string("expected a list of objects, got ") + KindName(*j));
        else
            for (const json& child : *j) BuildNode(child, go->transform(), objectPath, rec ? &rec->children.emplace_back() : nullptr);
    }
    // Switching off takes effect at once; switching on is queued, and only if the object is
    // inactive at this point.
    if (const json* j = field("active")) {
        if (!j->is_boolean()) wrong("active", std::string("expected true or false, got ") + KindName(*j));
        else if (!j->get<bool>()) go->SetActive(false);
        else if (!go->activeSelf()) deferredActive.push_back(go->Id());
        if (rec && j->is_boolean()) rec->active = j->get<bool>() ? 1 : 0;
    }
    // A misspelt key would otherwise have no effect and no trace. It is a warning, so it does not
    // add to Errors(), but it does prevent a form.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        bool known = std::find(std::begin(OBJECT_KEYS), std::end(OBJECT_KEYS), key) != std::end(OBJECT_KEYS) ||
                     ObjectBlocks::Find(key) != nullptr;
        if (!known) {
            LogPlace place(log);
            log.fields = {key};
            log.Warning("unknown key (ignored)");
        }
    }
}

// Goes through the entries in order, finding or creating the component of each, then sets its
// enabled state and reads its fields. An entry that cannot be used is logged and skipped.
void TreeBuilder::ApplyComponents(const json& list, GameObject* go, bool instance, FormNode* rec)
{
    ContentLog& log = Log();
    LogPlace place(log);
    if (!list.is_array()) {
        log.fields = {"components"};
        log.Error(std::string("expected a list of components, got ") + KindName(list));
        return;
    }
    // Template components already matched by an entry of this list. If the template has one
    // \"Box\" and the instance lists two, the first entry changes that one and the second finds it
    // taken and adds another.
    std::vector<Component*> overridden;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        log.fields = {"components", "[" + std::to_string(i) + "]"};
        if (!entry.is_object()) {
            log.Error(std::string("expected a component {\"type\": ...}, got ") + KindName(entry));
            continue;
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) {
            log.Error("a component needs a \"type\"");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        Component* c = nullptr;
        if (instance) {
            // An instance's component entry changes the template's component of that type.
            for (Component* existing : go->Components())
                if (typeName == existing->TypeName() &&
                    std::find(overridden.begin(), overridden.end(), existing) == overridden.end()) {
                    c = existing;
                    overridden.push_back(c);
                    break;
                }
        }
        if (!c) {
            const TypeRegistry::ComponentFactory* factory = TypeRegistry::FindComponent(typeName);
            if (!factory) {
                log.Error("unknown component type \"" + typeName + "\" (skipped)");
                continue;
            }
            try {
                // The factory attaches to `go`. Whether it throws or returns null, the entry is
                // dropped and the loop goes on.
                c = (*factory)(go);
            } catch (const std::exception& e) {
                log.Error("creating \"" + typeName + "\" failed: " + e.what());
            }
            if (!c) continue;
        }
        // From here on log lines name the component's type instead of its index in the list.
        log.fields = {typeName};
        FormComponent* fc = nullptr;
        if (rec) {
            fc = &rec->components.emplace_back();
            fc->type = typeName;
            // Looked up even when an existing component was matched. A later instance may find no
            // such component to change, and PlayComponents then creates one with this factory.
            fc->factory = TypeRegistry::FindComponent(typeName);
            fc->entry = &entry;
        }
        // Handled before the fields are read, so Reflect runs with a switched-off component
        // already disabled. PlayComponents keeps the same order.
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (!en->is_boolean()) {
                LogPlace p(log);
                log.fields.push_back("enabled");
                log.Error(std::string("expected true or false, got ") + KindName(*en));
            } else if (!en->get<bool>()) {
                c->SetEnabled(false);
            } else if (!c->enabled()) {
                deferredActive.push_back(c->Id());
            }
            if (fc && en->is_boolean()) fc->enabled = en->get<bool>() ? 1 : 0;
        }
        JsonReader reader(entry, log, this, clone);
        if (fc) reader.Record(&fc->fields);
        try {
            // The two keys named at the end were dealt with above and are not fields of the
            // component, so the reader is told to ignore them.
            reader.ReadObject([&](Fields& f) { c->Reflect(f); }, {"type", "enabled"});
        } catch (const std::exception& e) {
            log.Error(std::string("loading failed: ") + e.what());
        }
    }
}

// Compares paths as plain text with the templates now open. The length test also ends chains in
// which no path comes twice.
bool TreeBuilder::IsCycle(const std::string& path) const
{
    return std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end() ||
           templateStack.size() >= MAX_TEMPLATE_DEPTH;
}

// With a and b open and a asked for again, the line reads \"a -> b -> a\". A chain that is merely
// too long is reported in the same words.
void TreeBuilder::ReportCycle(const std::string& path)
{
    std::string chain;
    for (auto& t : templateStack) chain += t + " -> ";
    Log().Error("template cycle: " + chain + path + " (instance skipped)");
}

// Counterpart of BuildNode for a recorded node. Names and object paths were worked out during
// recording, so only the object's creation and the checks that can change between instances
// remain.
GameObject* TreeBuilder::PlayNode(const FormNode& n, Transform* parent, const std::string& parentPath)
{
    DepthGuard guard(depth);
    if (depth > MAX_OBJECT_DEPTH) {
        ContentLog& log = Log();
        LogPlace place(log);
        log.objectPath = parentPath;
        log.Error("objects are nested more than " + std::to_string(MAX_OBJECT_DEPTH) + " deep (the rest is skipped)");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (!n.templatePath.empty()) {
        std::shared_ptr<Template> tpl = n.nested.lock();
        // The form holds its nested template weakly and does not keep it alive; if it is gone, it
        // is loaded again by path.
        if (!tpl) tpl = Resources::Load<Template>(n.templatePath);
        if (IsCycle(n.templatePath) || !tpl) {
            ContentLog& log = Log();
            LogPlace place(log);
            log.objectPath = n.objectPath;
            log.fields = {"template"};
            if (tpl) ReportCycle(n.templatePath);
            else log.Error("template \"" + n.templatePath + "\" could not be loaded (instance skipped)");
            return nullptr;
        }
        // The nested template decides for itself between form and JSON, so playing the outer form
        // does not mean that this one is played too.
        go = BuildTemplate(*tpl, parent);
        if (!go) return nullptr;
        PlayObject(n, go, true);
    } else {
        go = GameObject::Create(n.name, parent);
        PlayObject(n, go, false);
    }
    if (parentPath.empty()) scopes.back()->roots.emplace_back(go->name, go->Id());
    return go;
}

// Runs `reflect` over the tape and, if the fields asked for do not match it, once more over the
// JSON in `node`. May only be called while a form is being played, as it writes to `playing`.
template <class F>
void TreeBuilder::PlayFields(const FieldTape& tape, const json* node, std::initializer_list<std::string_view> ignored,
                             const std::string& objectPath, const std::string& field, bool catchFaults, F&& reflect)
{
    // The log's place is set only where a line may be written: a sound template logs nothing.
    auto read = [&] {
        // References are held back until the tape is known to fit. Added at once, they would be
        // there twice after the second read, which gathers its own through AddRef.
        std::vector<PendingRef> refs;
        FieldTapeReader reader(tape, refs);
        try {
            reader.ReadObject(reflect);
        } catch (...) {
            // As from the file: what was read before the fault stays, references too.
            for (PendingRef& r : refs) AddRef(std::move(r));
            throw;
        }
        // Can only be asked after the read, because it is Reflect that decides which fields are
        // wanted.
        if (reader.Fits()) {
            for (PendingRef& r : refs) AddRef(std::move(r));
            return;
        }
        // Only sets the mark: the rest of this instance still plays the form, and BuildTemplate
        // drops it at the end.
        playing->stale = true;
        ContentLog& log = Log();
        LogPlace restore(log);
        log.objectPath = objectPath;
        log.fields = {field};
        JsonReader again(*node, log, this, clone);
        again.ReadObject(reflect, ignored);
    };
    if (!catchFaults) return read();
    try {
        read();
    } catch (const std::exception& e) {
        ContentLog& log = Log();
        LogPlace restore(log);
        log.objectPath = objectPath;
        log.fields = {field};
        log.Error(std::string("loading failed: ") + e.what());
    }
}

// Same order as ApplyObject: name, tag, layer, transform, blocks, components, children, active.
// Values not given in the JSON are empty or -1 and leave the object as its template made it.
void TreeBuilder::PlayObject(const FormNode& n, GameObject* go, bool instance)
{
    if (n.rename) go->name = *n.rename;
    if (n.tag) go->tag = *n.tag;
    if (n.layer >= 0) go->layer = n.layer;
    if (n.hasTransform) {
        static const std::string TRANSFORM = "transform";
        Transform* t = go->transform();
        Placement p{t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()};
        // Faults are not caught for the transform, just as ApplyObject lets them through; blocks
        // and components have theirs logged.
        PlayFields(n.transform, n.transformNode, {}, n.objectPath, TRANSFORM, false, [&](Fields& f) { p.Reflect(f); });
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
    }
    for (const FormBlock& block : n.blocks)
        PlayFields(block.fields, block.node, {}, n.objectPath, block.key, true, [&](Fields& f) { block.reflect(go, f); });
    PlayComponents(n, go, instance);
    for (const FormNode& child : n.children) PlayNode(child, go->transform(), n.objectPath);
    if (n.active == 0) go->SetActive(false);
    else if (n.active == 1 && !go->activeSelf()) deferredActive.push_back(go->Id());
}

// Matches components by type again for each instance, since the form was recorded on other objects
// and can hold no pointer to these. An entry matches or creates by the same rule as in
// ApplyComponents.
void TreeBuilder::PlayComponents(const FormNode& n, GameObject* go, bool instance)
{
    std::vector<Component*> overridden;
    for (size_t i = 0; i < n.components.size(); ++i) {
        const FormComponent& fc = n.components[i];
        Component* c = nullptr;
        if (instance) {
            for (Component* existing : go->Components())
                if (fc.type == existing->TypeName() &&
                    std::find(overridden.begin(), overridden.end(), existing) == overridden.end()) {
                    c = existing;
                    overridden.push_back(c);
                    break;
                }
        }
        if (!c) {
            auto fail = [&](const std::string& message) {
                ContentLog& log = Log();
                LogPlace restore(log);
                log.objectPath = n.objectPath;
                log.fields = {"components", "[" + std::to_string(i) + "]"};
                log.Error(message);
            };
            if (!fc.factory) {
                fail("unknown component type \"" + fc.type + "\" (skipped)");
                continue;
            }
            try {
                c = (*fc.factory)(go);
            } catch (const std::exception& e) {
                fail("creating \"" + fc.type + "\" failed: " + e.what());
            }
            if (!c) continue;
        }
        if (fc.enabled == 0) c->SetEnabled(false);
        else if (fc.enabled == 1 && !c->enabled()) deferredActive.push_back(c->Id());
        PlayFields(fc.fields, fc.entry, {"type", "enabled"}, n.objectPath, fc.type, true, [&](Fields& f) { c->Reflect(f); });
    }
}

// Finds the object a reference path means, starting from the roots of its own file. Null when no
// step leads there.
GameObject* TreeBuilder::FindPath(const Scope& scope, const std::string& path) const
{
    // The cast needs no check, as the roots list is filled with the ids of GameObjects only.
    auto resolve = [](ObjectId id) { return static_cast<GameObject*>(ObjectTable::Get().Resolve(id)); };
    if (clone && !path.empty() && path[0] == '#') {
        // Sibling indices from the root, written for clones: "#", "#2/0".
        if (scope.roots.empty()) return nullptr;
        GameObject* go = resolve(scope.roots.front().second);
        // Skips the '#'. \"#\" alone ends the loop before it starts and gives the root; \"#2/0\"
        // goes to the root's third child and then to that one's first.
        size_t pos = 1;
        while (go && pos < path.size()) {
            size_t slash = path.find('/', pos);
            std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            char* end = nullptr;
            long idx = std::strtol(part.c_str(), &end, 10);
            // An empty part or one with anything after the digits makes the whole path fail, as in
            // \"#2/x\".
            if (part.empty() || *end) return nullptr;
            Transform* child = go->transform()->GetChild(int(idx));
            go = child ? child->gameObject() : nullptr;
            if (slash == std::string::npos) break;
            pos = slash + 1;
        }
        return go;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name. For \"Room/Door\", a \"Room\" without a \"Door\" is passed over and
    // the next \"Room\" tried; a plain \"Room\" gives the first that still exists.
    for (const auto& [name, id] : scope.roots) {
        if (name != first) continue;
        GameObject* root = resolve(id);
        if (!root) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

// Must run after the file's last object is built and while its Scope still holds the roots. A
// reference that fails is logged and its target is left unassigned; the others are still resolved.
void TreeBuilder::Resolve(Scope& scope)
{
    for (PendingRef& ref : scope.refs) {
        GameObject* go = FindPath(scope, ref.path);
        auto fail = [&](const std::string& message) {
            // Counted by hand because the line goes straight to Debug with the place stored in the
            // reference; the log's own place has moved on since. The count is what stops a
            // template with a broken reference from getting a form.
            ++scope.log.errors;
            Debug::LogError(ref.where + ": " + message);
        };
        if (!go) {
            fail("reference \"" + ref.path + "\" does not resolve to an object of this file");
            continue;
        }
        Object* target = nullptr;
        // A named component must match both the type name and what the field accepts, and the
        // first that does is taken. Without a name, the reference's own `pick` chooses something
        // on the object.
        if (!ref.component.empty()) {
            for (Component* c : go->Components())
                if (ref.component == c->TypeName() && ref.accept(c)) {
                    target = c;
                    break;
                }
            if (!target) {
                fail("reference \"" + ref.path + "\" has no component \"" + ref.component + "\" of type " +
                     DemangledTypeName(ref.typeName));
                continue;
            }
        } else {
            target = ref.pick(go);
            if (!target) {
                fail("reference \"" + ref.path + "\" has no " + DemangledTypeName(ref.typeName));
                continue;
            }
        }
        ref.assign(target->Id());
    }
    scope.refs.clear();
}

} // namespace engine::content
