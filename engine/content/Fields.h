#pragma once
// Reflection of authored fields. A component or data asset names each field once:
//
//   void Reflect(Fields& f) override { f("maxDistance", maxDistance); f("enemyConfig", enemyConfig); }
//
// The same function serves loading from JSON, writing JSON and debug dumps. Supported kinds:
// bool, int, float, std::string, enums (by name through EnumNames, an integer also accepted),
// Vector2/3/4, Color, Quaternion (as Euler angles), std::vector and std::array of any supported
// kind, nested records (any type with `void Reflect(Fields&)`), Ref<GameObject> and Ref<Component
// subclass> to objects of the same file, and std::shared_ptr<T> to resources loaded by path.
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Object;

// Names of an enumeration's values, in order of their numbers (or with explicit numbers).
struct EnumNames {
    std::vector<std::pair<std::string, int>> entries;
    const char* NameOf(int v) const
    {
        for (auto& e : entries)
            if (e.second == v) return e.first.c_str();
        return nullptr;
    }
};

// Specialise for each reflected enum: template <> const EnumNames& EnumNamesOf<UnlockType>() { ... }
// or use ENGINE_ENUM_NAMES(UnlockType, {{"Ad", 0}, {"Coin", 1}, {"Level", 2}}).
template <class E>
const EnumNames& EnumNamesOf();

#define ENGINE_ENUM_NAMES(E, ...)                       \
    template <>                                          \
    inline const ::engine::EnumNames& ::engine::EnumNamesOf<E>() \
    {                                                    \
        static const ::engine::EnumNames names{__VA_ARGS__}; \
        return names;                                    \
    }

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<class Fields&>()))>> : std::true_type {};

// Loads an asset of type T by path (defined by the content module's Resources).
using AssetLoadFn = std::shared_ptr<void> (*)(const std::string& path);
template <class T>
std::shared_ptr<void> LoadAssetErased(const std::string& path);

class Fields {
public:
    virtual ~Fields() = default;

    // True while filling fields from content; false while writing them out.
    virtual bool IsReading() const = 0;
    // Problems logged so far while reading (a value of the wrong kind, an unknown enum name):
    // compare it around one field to learn that the field kept its previous value. 0 for writers.
    virtual int ErrorCount() const { return 0; }

    template <class T>
    void operator()(const char* name, T& value)
    {
        if (!EnterField(name)) return;
        Value(value);
        LeaveField();
    }

    // Leaf values at the current position.
    virtual void Value(bool& v) = 0;
    virtual void Value(int& v) = 0;
    virtual void Value(float& v) = 0;
    virtual void Value(std::string& v) = 0;
    virtual void Value(Vector2& v) = 0;
    virtual void Value(Vector3& v) = 0;
    virtual void Value(Vector4& v) = 0;
    virtual void Value(Color& v) = 0;
    virtual void Value(Quaternion& v) = 0;

    template <class E>
        requires std::is_enum_v<E>
    void Value(E& v)
    {
        int i = int(v);
        EnumValue(i, EnumNamesOf<E>());
        v = E(i);
    }

    template <class T>
    void Value(std::vector<T>& list)
    {
        size_t n = BeginList(list.size());
        if (IsReading()) list.resize(n);
        for (size_t i = 0; i < n && i < list.size(); ++i)
            if (EnterElement(i)) {
                Value(list[i]);
                LeaveElement();
            }
        EndList();
    }

    template <class T, size_t N>
    void Value(std::array<T, N>& arr)
    {
        size_t n = BeginList(N);
        for (size_t i = 0; i < n && i < N; ++i)
            if (EnterElement(i)) {
                Value(arr[i]);
                LeaveElement();
            }
        EndList();
    }

    template <class T>
        requires IsRecord<T>::value
    void Value(T& record)
    {
        if (!BeginRecord()) return;
        record.Reflect(*this);
        EndRecord();
    }

    // A reference to an object of the same file: the GameObject itself or a component on it.
    template <class T>
    void Value(Ref<T>& ref)
    {
        ObjectRef(ref.RawId(), typeid(T).name(), [](GameObject* go) -> Object* { return PickRef<T>(go); },
                  [](Object* o) -> Object* { return AcceptRef<T>(o); },
                  [&ref](ObjectId resolved) { ref.SetRawId(resolved); });
    }

    // A resource by path: {"asset": "Data/Weapons"}.
    template <class T>
    void Value(std::shared_ptr<T>& asset)
    {
        std::shared_ptr<void> erased = asset;
        AssetRef(erased, typeid(T), &LoadAssetErased<T>);
        if (IsReading()) asset = std::static_pointer_cast<T>(erased);
    }

protected:
    // Back-end hooks implemented by the JSON reader, writer and dumper.
    virtual bool EnterField(const char* name) = 0;
    virtual void LeaveField() = 0;
    virtual void EnumValue(int& v, const EnumNames& names) = 0;
    virtual size_t BeginList(size_t currentSize) = 0;
    virtual bool EnterElement(size_t i) = 0;
    virtual void LeaveElement() = 0;
    virtual void EndList() = 0;
    virtual bool BeginRecord() = 0;
    virtual void EndRecord() = 0;
    // `current` is the reference's value (for writing); `pick` finds the referenced object on the
    // target game object (null if it lacks the type); `accept` gives back an object that has the
    // reference's type, else null (for a component named in the file); a reader calls `assign`
    // once the whole file's objects exist.
    virtual void ObjectRef(ObjectId current, const char* typeName, Object* (*pick)(GameObject*),
                           Object* (*accept)(Object*), std::function<void(ObjectId)> assign) = 0;
    virtual void AssetRef(std::shared_ptr<void>& asset, const std::type_info& type, AssetLoadFn load) = 0;

private:
    template <class T>
    static Object* PickRef(GameObject* go);
    template <class T>
    static Object* AcceptRef(Object* o);
};

} // namespace engine

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"

namespace engine {
template <class T>
std::shared_ptr<void> LoadAssetErased(const std::string& path)
{
    return Resources::Load<T>(path);
}

template <class T>
Object* Fields::PickRef(GameObject* go)
{
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
Object* Fields::AcceptRef(Object* o)
{
    T* t = dynamic_cast<T*>(o);
    return t;
}
} // namespace engine
