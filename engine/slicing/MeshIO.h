#pragma once
// Reads triangle meshes from Wavefront OBJ and OFF files: positions, and from OBJ also UVs, normals
// and one sub-mesh per `usemtl` material. Polygons are triangulated (concave ones correctly).
// A file that cannot be read gives none and one log line saying which file and what is wrong.
#include "engine/geometry/Mesh.h"

#include <string>
#include <string_view>

namespace engine {

class MeshIO {
public:
    // By extension (.obj, .off); none and a log line on failure.
    static MeshPtr Load(const std::string& path);
    // Parsers of the file text; on failure none, and `error` says why.
    static MeshPtr ParseObj(std::string_view text, std::string& error);
    static MeshPtr ParseOff(std::string_view text, std::string& error);
    // Teaches Resources to load meshes from .obj and .off files.
    static void RegisterLoader();
};

} // namespace engine
