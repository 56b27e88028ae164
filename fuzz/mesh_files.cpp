// OBJ and OFF mesh files through the real parsers: a mesh or an error, never a crash.
#include "engine/slicing/MeshIO.h"
#include "fuzz/FuzzApp.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = AsText(data, size);
    std::string error;
    for (auto parse : {&engine::MeshIO::ParseObj, &engine::MeshIO::ParseOff}) {
        engine::MeshPtr mesh = parse(text, error);
        if (mesh) {
            // Whatever the parser accepted is a mesh the game can use: indices within the vertices.
            const size_t n = mesh->vertices.size();
            for (const auto& sub : mesh->subMeshes) {
                if (sub.size() % 3 != 0) __builtin_trap();
                for (uint32_t i : sub)
                    if (size_t(i) >= n) __builtin_trap();
            }
        }
    }
    return 0;
}
