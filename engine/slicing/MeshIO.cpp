/*
 * Turns OBJ and OFF text into indexed triangle meshes. Load reads a whole file and picks the
 * parser by extension; RegisterLoader hands Load to Resources. Both parsers pull lines from Lines,
 * eat them token by token and send each polygon through FaceTriangulator, then fill in normals and
 * bounds once all vertices and triangles are in place. A parser that fails returns null with a
 * reason in `error`, which Load logs together with the path.
 */
#include "engine/slicing/MeshIO.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/slicing/PolygonTriangulator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

// Splits text into lines without copying; a line's comment (from '#') is cut off.
class Lines {
public:
    // Holds only a view: the text must outlive this object and the lines it gives out.
    explicit Lines(std::string_view t) : text(t) {}
    bool Next(std::string_view& line)
    {
        // A final newline yields no extra empty line: after "a\n" `pos` is 2, the size of the
        // text.
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so `number` is the 1-based file line of the view just
        // returned, as error messages need it.
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        return true;
    }
    size_t number = 0;

private:
    std::string_view text;
    size_t pos = 0;
};

// Counting '\r' as space lets files with CRLF line ends parse; '\n' never gets here because Lines
// has cut it off.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next whitespace-separated token of `s`, consumed.
std::string_view Token(std::string_view& s)
{
    // At the end of the line the token is empty and `s` becomes empty, so further calls keep
    // returning empty tokens. The callers use that both as their stop sign and to notice missing
    // values.
    size_t b = 0;
    while (b < s.size() && IsSpace(s[b])) ++b;
    size_t e = b;
    while (e < s.size() && !IsSpace(s[e])) ++e;
    std::string_view t = s.substr(b, e - b);
    s = s.substr(e);
    return t;
}

// Succeeds only when the whole token is one finite number: "1.5x" and an empty token both fail.
// The leading '+' is removed first because from_chars does not accept one.
bool ParseFloat(std::string_view t, float& out)
{
    if (!t.empty() && t[0] == '+') t = t.substr(1);
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // This libc++ (the browser build's) has no floating-point from_chars.
    // Plain decimal forms only, as from_chars reads them: no spaces, "inf", "nan" or hex.
    if (t.empty() || t.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
    std::string text(t);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
#else
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars also reads "inf" and "nan", hence the isfinite test.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
#endif
}

// The whole token must be digits with an optional sign; a value too large for long long fails
// through `r.ec` instead of wrapping.
bool ParseInt(std::string_view t, long long& out)
{
    if (!t.empty() && t[0] == '+') t = t.substr(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string LineError(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Triangulates one polygon face (indices into `positions`), keeping its winding; the triangles
// are written as corner numbers of the face (0 .. n-1).
class FaceTriangulator {
public:
    // The result refers to a member that the next call overwrites, so use it up before passing
    // another face. Callers skip faces with fewer than three corners. Corner numbers, not position
    // indices, are returned so that ParseObj can map them to vertices that also differ by uv or
    // normal.
    const std::vector<uint32_t>& Triangulate(const std::vector<Vector3>& positions, const std::vector<uint32_t>& face)
    {
        const size_t n = face.size();
        tris.clear();
        if (n == 3) {
            tris.insert(tris.end(), {0u, 1u, 2u});
            return tris;
        }
        // Newell's normal picks the plane to project on.
        double nx = 0, ny = 0, nz = 0;
        // Summing over all edges gives a usable normal for concave or slightly bent faces too,
        // where a single corner could mislead. For the unit square (0,0), (1,0), (1,1), (0,1) at z
        // = 0 only the third edge adds to nz: (1 - 0) * (1 + 1) = 2, twice the area.
        for (size_t i = 0; i < n; ++i) {
            const Vector3 &a = positions[face[i]], &b = positions[face[(i + 1) % n]];
            nx += (double(a.y) - b.y) * (double(a.z) + b.z);
            ny += (double(a.z) - b.z) * (double(a.x) + b.x);
            nz += (double(a.x) - b.x) * (double(a.y) + b.y);
        }
        const double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
        // Dropping the axis with the largest normal component keeps the projection from collapsing
        // to a line. Ties prefer x, then y.
        const int drop = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
        // A negative component means the face would appear clockwise; multiplying the first plane
        // coordinate by -1 mirrors it back.
        const double sign = (drop == 0 ? nx : (drop == 1 ? ny : nz)) >= 0 ? 1.0 : -1.0;
        pts.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = positions[face[i]];
            // Project so that the polygon winds counter-clockwise in the plane.
            if (drop == 0) pts[i] = Point2d{p.y * sign, p.z};
            else if (drop == 1) pts[i] = Point2d{p.z * sign, p.x};
            else pts[i] = Point2d{p.x * sign, p.y};
        }
        uint32_t start = 0;
        tri.Triangulate(pts.data(), n, &start, 1, tris, 0, face.data());
        // A simple polygon of n corners splits into n - 2 triangles, so a pentagon must give 9
        // indices. Any other count discards the result for the fan, here (0,1,2), (0,2,3),
        // (0,3,4).
        if (tris.size() != (n - 2) * 3) {
            // Corners repeated: a fan keeps the face's outline whatever its shape.
            tris.clear();
            for (uint32_t i = 1; i + 1 < n; ++i) tris.insert(tris.end(), {0u, i, i + 1});
        }
        return tris;
    }

private:
    // Kept between calls so that the buffers are reused from face to face.
    PolygonTriangulator tri;
    std::vector<Point2d> pts;
    std::vector<uint32_t> tris;
};

} // namespace

// OBJ indexes positions, uvs and normals separately, while a mesh vertex has one index for all
// three. Each distinct combination therefore becomes one vertex, and the vertex arrays are built
// only after the last line is read.
MeshPtr MeshIO::ParseObj(std::string_view text, std::string& error)
{
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    auto mesh = std::make_shared<Mesh>();
    struct Corner {
        uint32_t v, t, n; // t and n: 0 when absent, else index + 1
        bool operator==(const Corner&) const = default;
    };
    // Collisions cost only time, since equality compares all three indices.
    struct CornerHash {
        size_t operator()(const Corner& c) const { return (size_t(c.v) * 73856093u) ^ (size_t(c.t) * 19349663u) ^ (size_t(c.n) * 83492791u); }
    };
    // Maps a corner to its vertex number; `vertexCorner` is the reverse, with the corner of vertex
    // i at index i.
    std::unordered_map<Corner, uint32_t, CornerHash> corners;
    std::vector<Corner> vertexCorner;
    std::unordered_map<std::string, size_t> materials;
    size_t current = 0;
    // Group 0 exists from the start, so faces ahead of any usemtl have somewhere to go.
    mesh->subMeshes.emplace_back();
    bool anyFaceBeforeMaterial = false;
    std::vector<uint32_t> face, facePositions;
    FaceTriangulator faceTri;

    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string_view rest = line;
        std::string_view key = Token(rest);
        if (key.empty()) continue;
        if (key == "v" || key == "vn") {
            float x, y, z;
            if (!ParseFloat(Token(rest), x) || !ParseFloat(Token(rest), y) || !ParseFloat(Token(rest), z)) {
                error = LineError(lines.number, "bad " + std::string(key) + " coordinates");
                return nullptr;
            }
            (key == "v" ? positions : normals).push_back({x, y, z});
        } else if (key == "vt") {
            // The second coordinate may be missing and is then 0, but if present it must parse.
            float u, v = 0;
            std::string_view tv;
            if (!ParseFloat(Token(rest), u) || (!(tv = Token(rest)).empty() && !ParseFloat(tv, v))) {
                error = LineError(lines.number, "bad vt coordinates");
                return nullptr;
            }
            uvs.push_back({u, v});
        } else if (key == "usemtl") {
            std::string name(Token(rest));
            // A name seen before returns to its old group: a, b, a selects groups 0, 1, 0 when no
            // face came first, and 1, 2, 1 when one did.
            auto it = materials.find(name);
            if (it == materials.end()) {
                // The first material takes over the default group while that is still empty.
                size_t index = (materials.empty() && !anyFaceBeforeMaterial) ? 0 : mesh->subMeshes.size();
                if (index == mesh->subMeshes.size()) mesh->subMeshes.emplace_back();
                it = materials.emplace(name, index).first;
            }
            current = it->second;
        } else if (key == "f") {
            face.clear();
            facePositions.clear();
            for (std::string_view tok = Token(rest); !tok.empty(); tok = Token(rest)) {
                long long idx[3] = {0, 0, 0};
                size_t sizes[3] = {positions.size(), uvs.size(), normals.size()};
                // Cuts the token at its slashes into position, uv and normal. "7//3" gives "7", an
                // empty part that stays 0 for absent, and "3". Only the position is mandatory.
                for (int part = 0; part < 3 && !tok.empty(); ++part) {
                    size_t slash = tok.find('/');
                    std::string_view p = tok.substr(0, slash);
                    tok = slash == std::string_view::npos ? std::string_view{} : tok.substr(slash + 1);
                    if (p.empty() && part > 0) continue;
                    long long i;
                    if (!ParseInt(p, i) || i == 0) {
                        error = LineError(lines.number, "bad face index");
                        return nullptr;
                    }
                    // Negative indices count back from the latest element.
                    long long resolved = i > 0 ? i : (long long)sizes[part] + i + 1;
                    // The sizes are those read so far, so a face cannot name elements further
                    // down. With 8 positions, -1 resolves to 8 and -8 to 1, while -9 resolves to 0
                    // and is rejected.
                    if (resolved < 1 || resolved > (long long)sizes[part]) {
                        error = LineError(lines.number, "face index out of range");
                        return nullptr;
                    }
                    idx[part] = resolved;
                }
                Corner c{uint32_t(idx[0] - 1), uint32_t(idx[1]), uint32_t(idx[2])};
                // The size before the push is the number a new corner will get; a known corner
                // keeps its first number and `fresh` is false.
                auto [it, fresh] = corners.emplace(c, uint32_t(vertexCorner.size()));
                if (fresh) vertexCorner.push_back(c);
                face.push_back(it->second);
                // Triangulation needs position indices, because the mesh's own vertices do not
                // exist yet.
                facePositions.push_back(c.v);
            }
            if (face.size() < 3) continue; // a point or a line: nothing to draw
            auto& sub = mesh->subMeshes[current];
            for (uint32_t k : faceTri.Triangulate(positions, facePositions)) sub.push_back(face[k]);
            if (materials.empty()) anyFaceBeforeMaterial = true;
        }
        // Groups, smoothing, material libraries and anything else do not change the geometry.
    }
    // Both tests matter: faces of one or two corners register vertices without adding a triangle.
    if (vertexCorner.empty() || mesh->TriangleCount() == 0) {
        error = "no faces";
        return nullptr;
    }
    // Per-vertex arrays must match the vertices in length. One corner without a normal discards
    // all the file's normals in favour of computed ones, whereas one uv is enough to keep uvs,
    // with a default for corners lacking them.
    bool allNormals = true, anyUv = false;
    for (const Corner& c : vertexCorner) {
        allNormals &= c.n != 0;
        anyUv |= c.t != 0;
    }
    mesh->vertices.reserve(vertexCorner.size());
    for (const Corner& c : vertexCorner) {
        mesh->vertices.push_back(positions[c.v]);
        if (allNormals) mesh->normals.push_back(normals[c.n - 1].Normalized());
        if (anyUv) mesh->uv.push_back(c.t ? uvs[c.t - 1] : Vector2{});
    }
    if (!allNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr MeshIO::ParseOff(std::string_view text, std::string& error)
{
    Lines lines(text);
    std::string_view line;
    // Skips blank and comment-only lines. The test consumes a copy, so the caller receives the
    // line whole.
    auto nextLine = [&](std::string_view& out) {
        while (lines.Next(out)) {
            std::string_view probe = out;
            if (!Token(probe).empty()) return true;
        }
        return false;
    };
    if (!nextLine(line)) {
        error = "empty file";
        return nullptr;
    }
    std::string_view rest = line;
    std::string_view head = Token(rest);
    bool hasNormals = false;
    // "OFF", or variants like "COFF" / "NOFF" / "STCNOFF" naming extra per-vertex fields; the
    // counts may follow on the same line or come without a header at all.
    if (head.size() >= 3 && head.substr(head.size() - 3) == "OFF") {
        std::string_view flags = head.substr(0, head.size() - 3);
        hasNormals = flags.find('N') != std::string_view::npos;
        // Looks ahead on a copy: "OFF 8 6 12" carries on with the counts in `rest`, while "OFF"
        // alone moves to the next line.
        std::string_view probe = rest;
        if (Token(probe).empty()) {
            if (!nextLine(line)) {
                error = "no counts";
                return nullptr;
            }
            rest = line;
        }
    } else {
        rest = line;
    }
    long long nv, nf;
    // Any third number, the edge count, is left unread. Zero faces pass here and end as "no faces"
    // below.
    if (!ParseInt(Token(rest), nv) || !ParseInt(Token(rest), nf) || nv <= 0 || nf < 0) {
        error = LineError(lines.number, "bad vertex and face counts");
        return nullptr;
    }
    // Each vertex and face needs a line: counts beyond the text are lies.
    if (size_t(nv) > text.size() / 2 || size_t(nf) > text.size() / 2) {
        error = LineError(lines.number, "counts larger than the file");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // The check above bounds this reservation: a text of 100 bytes can claim at most 50 vertices.
    mesh->vertices.reserve(size_t(nv));
    std::vector<Vector3> fileNormals;
    for (long long i = 0; i < nv; ++i) {
        float x, y, z;
        if (!nextLine(line)) {
            error = "file ends inside the vertex list";
            return nullptr;
        }
        rest = line;
        if (!ParseFloat(Token(rest), x) || !ParseFloat(Token(rest), y) || !ParseFloat(Token(rest), z)) {
            error = LineError(lines.number, "bad vertex");
            return nullptr;
        }
        mesh->vertices.push_back({x, y, z});
        // A missing or bad normal is no error; it only leaves `fileNormals` shorter than the
        // vertex list, which is tested at the end.
        float a, b, c;
        if (hasNormals && ParseFloat(Token(rest), a) && ParseFloat(Token(rest), b) && ParseFloat(Token(rest), c))
            fileNormals.push_back(Vector3{a, b, c}.Normalized());
    }
    mesh->subMeshes.emplace_back();
    std::vector<uint32_t> face;
    FaceTriangulator faceTri;
    for (long long f = 0; f < nf; ++f) {
        if (!nextLine(line)) {
            error = "file ends inside the face list";
            return nullptr;
        }
        rest = line;
        long long n;
        // Sizes 0 to 2 are accepted but add no triangles.
        if (!ParseInt(Token(rest), n) || n < 0 || n > nv) {
            error = LineError(lines.number, "bad face size");
            return nullptr;
        }
        face.clear();
        for (long long k = 0; k < n; ++k) {
            long long i;
            // Unlike OBJ, indices start at 0 and negative ones are errors.
            if (!ParseInt(Token(rest), i) || i < 0 || i >= nv) {
                error = LineError(lines.number, "bad face index");
                return nullptr;
            }
            face.push_back(uint32_t(i));
        }
        // Any colour after the indices is ignored.
        if (face.size() >= 3)
            for (uint32_t k : faceTri.Triangulate(mesh->vertices, face)) mesh->subMeshes[0].push_back(face[k]);
    }
    if (mesh->TriangleCount() == 0) {
        error = "no faces";
        return nullptr;
    }
    // Each vertex line adds at most one normal, so equal sizes mean that every vertex has its own.
    if (fileNormals.size() == mesh->vertices.size()) mesh->normals = std::move(fileNormals);
    else mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

MeshPtr MeshIO::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Mesh file " + path + " cannot be opened");
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::string ext;
    // Lower-casing makes "Hull.OBJ" match ".obj".
    if (size_t dot = path.rfind('.'); dot != std::string::npos)
        for (char c : path.substr(dot)) ext += char(std::tolower((unsigned char)c));
    std::string error;
    MeshPtr mesh;
    if (ext == ".obj") mesh = ParseObj(text, error);
    else if (ext == ".off") mesh = ParseOff(text, error);
    else error = "not an .obj or .off file";
    if (!mesh) {
        Debug::LogError("Mesh file " + path + " is not readable: " + error);
        return nullptr;
    }
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) mesh->name = path.substr(slash + 1);
    else mesh->name = path;
    // Only the last extension goes: "models/hull.v2.obj" is named "hull.v2".
    if (size_t dot = mesh->name.rfind('.'); dot != std::string::npos) mesh->name.resize(dot);
    return mesh;
}

void MeshIO::RegisterLoader()
{
    Resources::RegisterLoader<Mesh>({".obj", ".off"}, [](const std::string& file, const std::string&) { return Load(file); });
}

} // namespace engine
