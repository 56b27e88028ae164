// Reading OBJ and OFF models: what a designer's exporter writes, and what a broken file does.
#include "TestMeshes.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/slicing/MeshIO.h"
#include "engine/slicing/SlicingTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// OBJ indices count from 1, and negative ones count back from the latest vertex, so -4 to -1 name
// vertices 5 to 8 here. The corners mix the v/vt/vn, v/vt and bare v forms, and a normal is given
// for the first face alone. Wood has four quads and Iron two.
const char* CUBE_OBJ = R"(# a unit cube, quads, two materials
mtllib cube.mtl
o Cube
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
usemtl Wood
f 1/1/1 4/4/1 3/3/1 2/2/1
f -4/1 -3/2 -2/3 -1/4
s off
f 1/1 2/2 6/3 5/4
f 2/1 3/2 7/3 6/4
usemtl Iron
f 3 4 8 7
f 4 1 5 8
)";

TEST(MeshIO, ObjQuadsMaterialsAndRelativeIndices)
{
    std::string error;
    MeshPtr m = MeshIO::ParseObj(CUBE_OBJ, error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->subMeshes.size(), 2u);
    // Four quads, two triangles each, three indices per triangle; Iron's two quads give 4 * 3.
    EXPECT_EQ(m->subMeshes[0].size(), 8u * 3);
    EXPECT_EQ(m->subMeshes[1].size(), 4u * 3);
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    // Most faces name no normal and Iron's name no UV, yet both lists must still match the
    // vertices in length.
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_TRUE(IsWatertight(*m));
    EXPECT_NEAR(MeshVolume(*m), 1.0, 1e-6);
    EXPECT_EQ(m->bounds.size(), Vector3(1, 1, 1));
}

TEST(MeshIO, ConcavePolygonFacesAreTriangulatedInside)
{
    // An L-shaped face: a fan from its first corner would cover the notch.
    std::string error;
    MeshPtr m = MeshIO::ParseObj("v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nf 1 6 5 4 3 2\n", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->TriangleCount(), 4u);
    // The 2 by 2 square less its 1 by 1 notch is 3; overlapping triangles or a filled notch would
    // give more.
    EXPECT_NEAR(slicetest::Area(*m), 3.0, 1e-6);
    for (size_t t = 0; t < m->subMeshes[0].size(); t += 3) {
        const auto& i = m->subMeshes[0];
        Vector3 n = Vector3::Cross(m->vertices[i[t + 1]] - m->vertices[i[t]], m->vertices[i[t + 2]] - m->vertices[i[t]]);
        EXPECT_LT(n.z, 0) << "keeps the face's winding";
    }
}

TEST(MeshIO, AFaceThatRunsBackAndForthOverTheSameCornersStillGivesAUsableMesh)
{
    // Found by fuzzing: many corners of one face in a few places once made the triangulator's
    // grid cell of a point overflow an int.
    std::string error;
    // Vertices 2 and 5 share one position and -1 means vertex 5, so the 18 corners of this face
    // fall in just four places. The outline has no sensible fill, which is why the checks ask for
    // a mesh with valid indices and say nothing of its shape.
    MeshPtr m = MeshIO::ParseObj("v 5 .5 5\nv -.5 0 .5\nv -.5 5 .5\nv 5 0 0\nv -.5 0 .5\n"
                                 "f 3 2 3 2 3 2 2 1 4 3 2 2 3 3 2 2 3 -1\n",
                                 error);
    ASSERT_TRUE(m) << error;
    for (uint32_t i : m->subMeshes[0]) EXPECT_LT(i, m->vertices.size());
}

TEST(MeshIO, OffHeaderVariantsAndColours)
{
    // The same tetrahedron three ways: a plain header; a COFF header with the counts on its own
    // line, comments and colours after vertices and a face; and no header word at all. Its volume
    // is 1/6, so a colour read as a coordinate or index would show.
    const char* files[] = {
        "OFF\n4 4 6\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n",
        ("# a comment first\nCOFF 4 4 0\n0 0 0 255 0 0 255\n1 0 0 255 0 0 255\n0 1 0 1 1 1 1\n0 0 1 1 1 1 1\n\n"
         "3 0 2 1 0.5 0.5 0.5\n3 0 1 3\n3 0 3 2\n3 1 2 3 # last\n"),
        "4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n",
    };
    for (const char* text : files) {
        std::string error;
        MeshPtr m = MeshIO::ParseOff(text, error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->TriangleCount(), 4u);
        EXPECT_TRUE(IsWatertight(*m));
        EXPECT_NEAR(MeshVolume(*m), 1.0 / 6.0, 1e-6);
        EXPECT_EQ(m->normals.size(), m->vertices.size());
    }
}

TEST(MeshIO, ModelsInTheResourceFolderLoadByPath)
{
    const std::string root = ::testing::TempDir() + "meshio_assets";
    std::filesystem::create_directories(root + "/Models");
    {
        // The inner scope closes the stream, so the whole file is on disk before Load reads it.
        std::ofstream out(root + "/Models/Crate.obj", std::ios::binary);
        out << CUBE_OBJ;
    }
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(root);
    RegisterSlicingTypes();
    MeshPtr a = Resources::Load<Mesh>("Models/Crate");
    MeshPtr b = Resources::Load<Mesh>("Models/Crate");
    // The root, cache and folder are put back before the first ASSERT, because a failed ASSERT
    // returns at once and would leave them changed for later tests. a and b keep the mesh alive
    // after the cache is cleared.
    Resources::SetRoot(oldRoot);
    Resources::ClearCache();
    std::filesystem::remove_all(root);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b); // cached
    EXPECT_EQ(a->TriangleCount(), 12u);
    EXPECT_EQ(a->name, "Crate");
}

// One file that must be refused. A null text means that no file is written, unlike "", which
// writes an empty one. why is a fragment that the log line must contain, and name becomes part of
// the gtest name, so it takes no spaces.
struct BrokenFile {
    const char* name;
    const char* ext;
    const char* text;
    const char* why;
};

class BrokenMeshFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenMeshFiles, GiveNoneAndOneLogLine)
{
    const BrokenFile& b = GetParam();
    const std::string path = ::testing::TempDir() + "broken_" + b.name + b.ext;
    // Removes a leftover from an earlier run; the Missing case depends on the path not existing.
    std::remove(path.c_str());
    if (b.text) {
        std::ofstream out(path, std::ios::binary);
        out << b.text;
    }
    LogCapture log;
    EXPECT_FALSE(MeshIO::Load(path));
    // Must be an ASSERT: the lines below read Entries()[0], which an empty log does not have.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].text.find(path), std::string::npos);
    EXPECT_NE(log.Entries()[0].text.find(b.why), std::string::npos) << log.Entries()[0].text;
    std::remove(path.c_str());
}

// OBJ counts from 1, so with three vertices index 4 is out of range and 0 is bad in itself. OFF
// counts from 0, so its 7 lies beyond the last vertex, 2. OffHugeCounts must be refused by
// weighing its count against the file's size.
INSTANTIATE_TEST_SUITE_P(Files, BrokenMeshFiles,
                         ::testing::Values(BrokenFile{"ObjIndexOutOfRange", ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "out of range"},
                                           BrokenFile{"ObjZeroIndex", ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "bad face index"},
                                           BrokenFile{"ObjNan", ".obj", "v 0 nan 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "bad v"},
                                           BrokenFile{"ObjNoFaces", ".obj", "v 0 0 0\n", "no faces"},
                                           BrokenFile{"OffTruncated", ".off", "OFF\n3 1 0\n0 0 0\n1 0 0\n", "ends inside"},
                                           BrokenFile{"OffHugeCounts", ".off", "OFF\n999999999 1 0\n0 0 0\n", "larger than the file"},
                                           BrokenFile{"OffBadIndex", ".off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n", "bad face index"},
                                           BrokenFile{"OffEmpty", ".off", "", "empty"},
                                           BrokenFile{"UnknownExtension", ".stl", "solid x\n", "not an .obj or .off"},
                                           BrokenFile{"Missing", ".obj", nullptr, "cannot be opened"}),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

} // namespace
