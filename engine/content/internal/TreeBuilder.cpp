/*
 * Turns JSON object trees into live game objects. Each build opens a Scope with its own log, root
 * list and queued references, creates the nodes depth first, then resolves the references once the
 * file's objects exist and adds the scope's errors to the total. A template instance is built by a
 * nested build with a Scope of its own, after which the instance's keys are applied over the
 * result. Switching objects or components on is only queued while building, so
 * ApplyDeferredActivations has to be called afterwards.
 */
#include "engine/content/internal/TreeBuilder.h"

#include "engine/content/ObjectBlocks.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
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
    void Reflect(Fields& f)
    {
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

// Keys that BuildNode and ApplyObject handle themselves. A key missing here and in ObjectBlocks is
// warned about as unknown, even if code reads it.
constexpr std::string_view OBJECT_KEYS[] = {"name", "tag", "layer", "active", "transform", "components", "children", "template"};
constexpr size_t MAX_TEMPLATE_DEPTH = 64;
// Deeper trees are refused rather than risking the stack on a malformed file.
constexpr int MAX_OBJECT_DEPTH = 200;

// Holds one level of depth for its lifetime, so the early returns of BuildNode restore the count
// too.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// References go to the innermost scope, the file being built at this moment, and are looked up
// among that file's objects.
void TreeBuilder::AddRef(PendingRef ref) { scopes.back()->refs.push_back(std::move(ref)); }

GameObject* TreeBuilder::BuildTemplate(const Template& tpl, Transform* parent)
{
    // scopes keeps a bare pointer to this local, so it has to be popped before the function
    // returns.
    Scope scope;
    scope.log.file = tpl.Data().file;
    scopes.push_back(&scope);
    // Stays on the stack while the template is built, which is how a nested instance of the same
    // path is recognised as a cycle.
    templateStack.push_back(tpl.Path());
    // The empty parent path makes the template's root a root of this scope. Its references
    // therefore start at the template's own root name, however deep the instance sits in a scene.
    GameObject* go = BuildNode(tpl.Data().root, parent, "");
    // Runs before the instance's keys are applied, so renaming the instance doesn't break
    // references inside the template.
    Resolve(scope);
    templateStack.pop_back();
    scopes.pop_back();
    // Added after Resolve, which counts its own failures in the scope's log.
    errors += scope.log.errors;
    return go;
}

void TreeBuilder::BuildScene(const json& objects, const std::string& file)
{
    Scope scope;
    scope.log.file = file;
    scopes.push_back(&scope);
    if (!objects.is_array()) {
        scope.log.fields = {"objects"};
        scope.log.Error(std::string("expected a list of objects, got ") + KindName(objects));
    } else {
        // Entries are independent roots: one that fails is logged and skipped, and the next is
        // still built.
        for (const json& node : objects) BuildNode(node, nullptr, "");
    }
    Resolve(scope);
    scopes.pop_back();
    errors += scope.log.errors;
}

// Builds one tree without a template behind it, so templateStack is left alone. Gives null when
// the root itself can't be built.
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

void TreeBuilder::ApplyDeferredActivations()
{
    // Taken out of the member first, so an activation queued while the loop runs goes to the fresh
    // list and doesn't disturb this one.
    auto list = std::move(deferredActive);
    deferredActive.clear();
    for (ObjectId id : list) {
        // Ids are kept rather than pointers because one activation may remove a later entry; a
        // null result fails both casts and is skipped.
        Object* o = ObjectTable::Get().Resolve(id);
        if (auto* go = dynamic_cast<GameObject*>(o)) go->SetActive(true);
        else if (auto* c = dynamic_cast<Component*>(o)) c->SetEnabled(true);
    }
}

// Builds one node and, through ApplyObject, its subtree. Null means the node was skipped with an
// error, and its siblings go on. LogPlace puts the log back to the parent's place on return.
GameObject* TreeBuilder::BuildNode(const json& node, Transform* parent, const std::string& parentPath)
{
    ContentLog& log = Log();
    LogPlace place(log);
    DepthGuard guard(depth);
    if (depth > MAX_OBJECT_DEPTH) {
        // The node has no path of its own yet, so the message names its parent.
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
        // If A holds an instance of B and B one of A, the stack is A, B when A comes up again, and
        // it is found here. The size limit also ends long chains of differing templates. The cycle
        // is reported only below, once an unnamed instance has got a name for the log line.
        bool cycle = std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end() ||
                     templateStack.size() >= MAX_TEMPLATE_DEPTH;
        std::shared_ptr<Template> tpl = Resources::Load<Template>(path);
        // An unnamed instance goes by its template's root name (or the template's file name).
        if (name.empty()) name = tpl ? tpl->Name() : path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        log.objectPath = objectPath;
        log.fields = {"template"};
        if (cycle) {
            std::string chain;
            for (auto& t : templateStack) chain += t + " -> ";
            log.Error("template cycle: " + chain + path + " (instance skipped)");
            return nullptr;
        }
        if (!tpl) {
            log.Error("template \"" + path + "\" could not be loaded (instance skipped)");
            return nullptr;
        }
        log.fields.clear();
        // BuildTemplate logs into its own scope; log still refers to the scope of the file that
        // holds the instance.
        go = BuildTemplate(*tpl, parent);
        if (!go) return nullptr;
        log.objectPath = objectPath;
        ApplyObject(node, go, true, objectPath);
    } else {
        if (name.empty()) name = "GameObject";
        std::string objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        log.objectPath = objectPath;
        go = GameObject::Create(name, parent);
        ApplyObject(node, go, false, objectPath);
    }
    // Only roots are listed, since deeper objects are found by walking down from them. This comes
    // after ApplyObject so that the final name is stored.
    if (parentPath.empty()) scopes.back()->roots.emplace_back(go->name, go->Id());
    return go;
}

// Applies the node's keys to an object that already exists. A missing key leaves the object as it
// is, which for an instance means the template's value stays.
void TreeBuilder::ApplyObject(const json& node, GameObject* go, bool instance, const std::string& objectPath)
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
        if (j->is_string()) go->name = j->get<std::string>();
        else wrong("name", std::string("expected a string, got ") + KindName(*j));
    }
    if (const json* j = field("tag")) {
        if (j->is_string()) go->tag = j->get<std::string>();
        else wrong("tag", std::string("expected a string, got ") + KindName(*j));
    }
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
    }
    if (const json* j = field("transform")) {
        Transform* t = go->transform();
        // Starts from the present transform, so an instance that gives only "position" keeps the
        // template's rotation and scale.
        Placement p{t->GetLocalPosition(), t->GetLocalRotation(), t->GetLocalScale()};
        LogPlace place(log);
        log.fields = {"transform"};
        // The builder passes itself as the RefSink, so references read here end up in AddRef.
        JsonReader reader(*j, log, this, clone);
        reader.ReadObject([&](Fields& f) { p.Reflect(f); });
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
    }
    for (const ObjectBlock& block : ObjectBlocks::All()) {
        const json* j = field(block.key.c_str());
        if (!j || !block.reflect) continue;
        LogPlace place(log);
        log.fields = {block.key};
        JsonReader reader(*j, log, this, clone);
        try {
            reader.ReadObject([&](Fields& f) { block.reflect(go, f); });
        } catch (const std::exception& e) {
            // An exception ends this block only; the other blocks, the components and the children
            // are still applied.
            log.Error(std::string("loading failed: ") + e.what());
        }
    }
    if (const json* j = field("components")) ApplyComponents(*j, go, instance);
    if (const json* j = field("children")) {
        if (!j->is_array()) wrong("children", std::string("expected a list of objects, got ") + KindName(*j));
        else
            for (const json& child : *j) BuildNode(child, go->transform(), objectPath);
    }
    if (const json* j = field("active")) {
        // "active" is handled after components and children, so it acts on the finished subtree.
        // False is applied at once, while true is queued and only matters if the object is off, as
        // when its template switched it off.
        if (!j->is_boolean()) wrong("active", std::string("expected true or false, got ") + KindName(*j));
        else if (!j->get<bool>()) go->SetActive(false);
        else if (!go->activeSelf()) deferredActive.push_back(go->Id());
    }
    // A separate pass over the keys, so a misspelt one is at least warned about. Warnings don't
    // add to the error count.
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

void TreeBuilder::ApplyComponents(const json& list, GameObject* go, bool instance)
{
    ContentLog& log = Log();
    LogPlace place(log);
    if (!list.is_array()) {
        log.fields = {"components"};
        log.Error(std::string("expected a list of components, got ") + KindName(list));
        return;
    }
    // Template components already claimed by an entry. If the template has two of one type, the
    // first entry for that type changes the first and the second entry changes the second.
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
        // Reached with null for a plain object, or for an instance whose entry matches none of its
        // free components; the entry then adds a component.
        if (!c) {
            const TypeRegistry::ComponentFactory* factory = TypeRegistry::FindComponent(typeName);
            if (!factory) {
                log.Error("unknown component type \"" + typeName + "\" (skipped)");
                continue;
            }
            try {
                c = (*factory)(go);
            } catch (const std::exception& e) {
                log.Error("creating \"" + typeName + "\" failed: " + e.what());
            }
            // c is still null if the factory threw, so the entry is dropped and the rest of the
            // list goes on.
            if (!c) continue;
        }
        // From here messages name the type and not the list position: "Weapon.damage" rather than
        // "components[0].damage".
        log.fields = {typeName};
        if (auto en = entry.find("enabled"); en != entry.end()) {
            if (!en->is_boolean()) {
                LogPlace p(log);
                log.fields.push_back("enabled");
                log.Error(std::string("expected true or false, got ") + KindName(*en));
            } else if (!en->get<bool>()) {
                // Switching off happens before the fields are read, switching on is queued, so
                // neither leaves a component running on half-read fields because of this key.
                c->SetEnabled(false);
            } else if (!c->enabled()) {
                deferredActive.push_back(c->Id());
            }
        }
        JsonReader reader(entry, log, this, clone);
        try {
            // "type" and "enabled" were used above and Reflect doesn't ask for them, so they are
            // passed as ignored to avoid a warning.
            reader.ReadObject([&](Fields& f) { c->Reflect(f); }, {"type", "enabled"});
        } catch (const std::exception& e) {
            // The component stays on the object with the fields read before the exception.
            log.Error(std::string("loading failed: ") + e.what());
        }
    }
}

GameObject* TreeBuilder::FindPath(const Scope& scope, const std::string& path) const
{
    // The static_cast is right only for ids of game objects; the ids passed here come from
    // scope.roots, which BuildNode fills with nothing else.
    auto resolve = [](ObjectId id) { return static_cast<GameObject*>(ObjectTable::Get().Resolve(id)); };
    if (clone && !path.empty() && path[0] == '#') {
        // Sibling indices from the root, written for clones: "#", "#2/0".
        if (scope.roots.empty()) return nullptr;
        // Index paths start at the first root, so they suit a scope built from a single tree. "#"
        // is that root itself, and "#2/0" is child 0 of its child 2.
        GameObject* go = resolve(scope.roots.front().second);
        size_t pos = 1;
        while (go && pos < path.size()) {
            size_t slash = path.find('/', pos);
            std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            char* end = nullptr;
            long idx = std::strtol(part.c_str(), &end, 10);
            // Refuses an empty part, as in "#2//0", and one with anything after the digits, such
            // as "2x".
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
    // Roots may share a name. For "Level/Enemy" a first "Level" without an "Enemy" is passed over
    // and the next "Level" is tried.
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

// Must run after the file's objects are built, since a reference may point to an object further
// down. A reference that fails keeps its field unassigned and the others are still tried.
void TreeBuilder::Resolve(Scope& scope)
{
    for (PendingRef& ref : scope.refs) {
        GameObject* go = FindPath(scope, ref.path);
        auto fail = [&](const std::string& message) {
            // The scope's log no longer stands at the field, so the place saved in ref.where is
            // used and the error is counted by hand.
            ++scope.log.errors;
            Debug::LogError(ref.where + ": " + message);
        };
        if (!go) {
            fail("reference \"" + ref.path + "\" does not resolve to an object of this file");
            continue;
        }
        Object* target = nullptr;
        if (!ref.component.empty()) {
            for (Component* c : go->Components())
                if (ref.component == c->TypeName() && ref.accept(c)) {
                    // The first component with that type name that the field's accept allows wins.
                    target = c;
                    break;
                }
            if (!target) {
                fail("reference \"" + ref.path + "\" has no component \"" + ref.component + "\" of type " +
                     DemangledTypeName(ref.typeName));
                continue;
            }
        } else {
            // Without a component name, the field's own pick function chooses the target from the
            // object.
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
