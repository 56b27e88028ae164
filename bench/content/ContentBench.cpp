// Loading and instantiating a template of 200 objects with 3 components each.
#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// The names given to f are the JSON keys that TemplateText writes, so the two must change
// together.
class Mover : public Component {
    ENGINE_COMPONENT(Mover)
public:
    float speed = 1;
    Vector3 direction;
    bool loop = false;
    void Reflect(Fields& f) override
    {
        f("speed", speed);
        f("direction", direction);
        f("loop", loop);
    }
};

// Covers the costlier field kinds: a colour written as text, a string and an array.
class Tint : public Component {
    ENGINE_COMPONENT(Tint)
public:
    Color color;
    std::string label;
    std::vector<float> weights;
    void Reflect(Fields& f) override
    {
        f("color", color);
        f("label", label);
        f("weights", weights);
    }
};

// Holds references to another object and to a component on it, so that loading and cloning have
// links to resolve within the tree.
class Link : public Component {
    ENGINE_COMPONENT(Link)
public:
    Ref<GameObject> target;
    Ref<Mover> mover;
    int priority = 0;
    void Reflect(Fields& f) override
    {
        f("target", target);
        f("mover", mover);
        f("priority", priority);
    }
};

// A root with 199 objects below it: 19 groups of 10 (a group and 9 items) and 9 loose items.
std::string TemplateText()
{
    // Builds one object with all three components. Both references of its Link use ref, so that
    // path must name an object with a Mover; every object made here has one.
    auto item = [](const std::string& name, const std::string& ref) {
        return "{\"name\": \"" + name + "\", \"transform\": {\"position\": [1, 2, 3], \"rotation\": [0, 45, 0]}," +
               "\"components\": [" +
               "{\"type\": \"Mover\", \"speed\": 2.5, \"direction\": [0, 0, 1], \"loop\": true}," +
               "{\"type\": \"Tint\", \"color\": \"#FF8000\", \"label\": \"item\", \"weights\": [0.1, 0.2, 0.7]}," +
               "{\"type\": \"Link\", \"target\": {\"ref\": \"" + ref + "\"}, \"mover\": {\"ref\": \"" + ref +
               "\", \"component\": \"Mover\"}, \"priority\": 3}]}";
    };
    std::string children;
    // Starts at 1 for the root itself.
    int count = 1;
    for (int g = 0; g < 19; ++g) {
        std::string group = "Group" + std::to_string(g);
        std::string kids;
        for (int i = 0; i < 9; ++i) kids += (i ? "," : "") + item("Item" + std::to_string(i), "Root/" + group + "/Item0");
        std::string node = item(group, "Root");
        // Inserts before the last character, the object's closing brace, so the children become
        // one more key of the finished object.
        node.insert(node.size() - 1, ", \"children\": [" + kids + "]");
        children += (g ? "," : "") + node;
        count += 10;
    }
    // The groups bring the count to 1 + 19 * 10 = 191, so nine loose items fill it up to 200. The
    // leading comma is always right because the groups come first.
    for (int i = 0; count < 200; ++i, ++count) children += "," + item("Loose" + std::to_string(i), "Root/Group0");
    std::string root = item("Root", "Root/Group1/Item3");
    root.insert(root.size() - 1, ", \"children\": [" + children + "]");
    return root;
}

// Puts the template in a temporary folder and points Resources at it. The process id in the name
// keeps benchmark processes running at once out of each other's files.
struct Fixture {
    std::string dir;
    Fixture()
    {
        TypeRegistry::RegisterComponent<Mover>();
        TypeRegistry::RegisterComponent<Tint>();
        TypeRegistry::RegisterComponent<Link>();
        dir = (std::filesystem::temp_directory_path() / ("dartslice-bench-content-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir + "/Bench");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(dir + "/Bench/Crowd.json") << TemplateText();
        Resources::SetRoot(dir);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// Milliseconds per call of the timed part, measured around that part alone.
class Stopwatch {
public:
    // Returns what f made, so the caller can use or destroy it outside the measured time; f must
    // therefore return a value.
    template <class F>
    auto Time(F&& f)
    {
        auto start = std::chrono::steady_clock::now();
        auto result = f();
        total += std::chrono::steady_clock::now() - start;
        ++calls;
        return result;
    }
    // Gives 0 instead of dividing by zero when nothing was timed.
    double MsPerCall() const { return calls ? std::chrono::duration<double, std::milli>(total).count() / double(calls) : 0; }

private:
    std::chrono::steady_clock::duration total{};
    long calls = 0;
};

// The static is built on the first call and shared by all the benchmarks here; its folder is
// removed when the program exits normally.
Fixture& Setup()
{
    static Fixture f;
    return f;
}

void BM_LoadTemplate(benchmark::State& state)
{
    Setup();
    World::Reset();
    Stopwatch watch;
    for (auto _ : state) {
        // Without this, later iterations could be served from the cache. It runs outside the
        // stopwatch, so ms_per_load leaves it out, while the benchmark's own time includes it.
        Resources::ClearCache();
        benchmark::DoNotOptimize(watch.Time([] { return Resources::Load<Template>("Bench/Crowd"); }));
    }
    state.counters["ms_per_load"] = watch.MsPerCall();
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_InstantiateCached(benchmark::State& state)
{
    Setup();
    World::Reset();
    // Loaded once before the loop, so that only instantiating is measured.
    auto tpl = Resources::Load<Template>("Bench/Crowd");
    size_t objects = 0;
    Stopwatch watch;
    for (auto _ : state) {
        GameObject* go = watch.Time([&] { return Instantiate(tpl); });
        state.PauseTiming();
        // Each object of the template carries exactly one Link, so counting Links counts objects;
        // 200 shows that the whole tree was made.
        objects = go->GetComponentsInChildren<Link>(true).size();
        // Each copy is destroyed before the next, so the world does not grow from one iteration to
        // the next; the pause keeps this out of the time.
        World::Get().DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["ms_per_instantiate"] = watch.MsPerCall();
    World::Reset();
}
BENCHMARK(BM_InstantiateCached)->Unit(benchmark::kMillisecond);

void BM_CloneLiveTree(benchmark::State& state)
{
    Setup();
    World::Reset();
    // Stays alive through the loop as the source of every clone, and goes with the World reset at
    // the end.
    GameObject* original = Instantiate(Resources::Load<Template>("Bench/Crowd"));
    Stopwatch watch;
    for (auto _ : state) {
        GameObject* go = watch.Time([&] { return Instantiate(original); });
        state.PauseTiming();
        World::Get().DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["ms_per_clone"] = watch.MsPerCall();
    World::Reset();
}
BENCHMARK(BM_CloneLiveTree)->Unit(benchmark::kMillisecond);

} // namespace
