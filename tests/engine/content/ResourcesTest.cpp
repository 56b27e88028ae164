// Resources by path: data assets, caching, missing files, loaders of other modules.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/ContentTypes.h"
#include "engine/content/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

// Follows one asset through the cache: repeated loads give the same object, and the count of
// OnLoaded calls stays at 1.
TEST_F(ContentTest, DataAssetLoadsByTypeAndIsCached)
{
    auto table = Resources::Load<TestTable>("Test/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->scale, 1.5f);
    EXPECT_EQ(table->drops, (std::vector<Drop>{{"coin", 10}, {"gem", 2}}));
    EXPECT_EQ(table->loadedCalls, 1);
    EXPECT_EQ(table->name, "Test/Table");
    EXPECT_EQ(Resources::Load<TestTable>("Test/Table"), table);
    // Asking by the base type finds the same object, so the cached asset isn't tied to the exact
    // type it was first requested as.
    EXPECT_EQ(Resources::Load<DataAsset>("Test/Table"), table);
    EXPECT_EQ(Resources::PathOf(table.get()), "Test/Table");
    EXPECT_EQ(table->loadedCalls, 1);
}

TEST_F(ContentTest, DataAssetOfAnotherTypeGivesNone)
{
    EXPECT_EQ(Resources::Load<TestTable>("Test/Other"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "\"Test/Other\" is of type OtherTable, not TestTable"));
    // The refused request above must not keep the file from loading under its real type.
    EXPECT_NE(Resources::Load<OtherTable>("Test/Other"), nullptr);
}

TEST_F(ContentTest, MissingResourceGivesNoneAndALogLine)
{
    EXPECT_EQ(Resources::Load<Template>("Test/Nothing"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "missing template \"Test/Nothing\""));
    EXPECT_EQ(Resources::Load<TestTable>("Test/Nothing"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "missing data asset \"Test/Nothing\""));
    // A local type that no loader was registered for; the file exists, so the failure comes from
    // the type alone.
    struct Unknown {};
    EXPECT_EQ(Resources::Load<Unknown>("Test/Table"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "no loader for"));
}

TEST_F(ContentTest, ModulesTeachResourcesTheirTypes)
{
    struct Blob {
        std::string file;
    };
    // Shared because the loader keeps its own copy of the pointer and may stay registered after
    // this test returns; a reference to a local would dangle then.
    auto loads = std::make_shared<int>(0);
    // Extensions are tried for the path that was asked for: there is Table.json for Test/Table, so
    // the loader receives that full file name.
    Resources::RegisterLoader<Blob>({".blob", ".json"}, [loads](const std::string& file, const std::string& path) {
        ++*loads;
        auto b = std::make_shared<Blob>();
        b->file = file;
        return b;
    });
    auto blob = Resources::Load<Blob>("Test/Table");
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->file, ContentTestRoot() + "/Test/Table.json");
    // A leading slash is ignored, so both spellings reach one cache entry and the loader has run
    // once.
    EXPECT_EQ(Resources::Load<Blob>("/Test/Table"), blob);
    EXPECT_EQ(*loads, 1);
    EXPECT_EQ(Resources::PathOf(blob.get()), "Test/Table");

    // Has to come before the load below, which needs a loader for TextAsset.
    RegisterContentTypes();
    auto text = Resources::Load<TextAsset>("Settings/BuildSettings");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("Scenes/First"), std::string::npos);
}

TEST_F(ContentTest, AnotherResourceFolderReplacesTheCache)
{
    // Holding this pointer keeps the old asset alive, so the new one can't get the same address
    // and the comparison below means something.
    auto builtIn = Resources::Load<TestTable>("Test/Table");
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::string dir = std::filesystem::temp_directory_path() / ("dartslice-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/Test");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir + "/Test/Table.json") << R"({"type": "TestTable", "scale": 4})";
    // Changing the root must also drop what was cached, or the same path would still give the
    // asset with scale 1.5.
    Resources::SetRoot(dir);
    auto changed = Resources::Load<TestTable>("Test/Table");
    ASSERT_NE(changed, nullptr);
    EXPECT_FLOAT_EQ(changed->scale, 4);
    EXPECT_NE(changed, builtIn);
    std::filesystem::remove_all(dir);
}
