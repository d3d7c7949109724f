/*
 * Builds triangle geometry from simple shapes into one growing mesh. The current placement and
 * colour are baked into vertices as they are appended, so changing them affects only shapes added
 * afterwards. The shape methods work out corners and an outward normal in local space and hand
 * them to AddFace, which settles the winding and emits vertices and indices; Merge appends a
 * finished mesh's streams directly instead. Build copies what has gathered into a new mesh, and
 * Clear starts over.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace qr {

MeshBuilder::MeshBuilder() {
    SetMatrix(Mat4::Identity());
}

// Replaces the placement rather than multiplying onto the previous one. The inverse is worked out
// here once, not per vertex, so the two matrices must change together; a transform with a zero
// scale has no inverse to give usable normals.
MeshBuilder& MeshBuilder::SetMatrix(const Mat4& transform) {
    transform_ = transform;
    normalMatrix_ = transform.AffineInverse();
    return *this;
}

MeshBuilder& MeshBuilder::SetTransform(Vec3 position, Quat rotation, Vec3 scale) {
    return SetMatrix(Mat4::TRS(position, rotation, scale));
}

MeshBuilder& MeshBuilder::SetColor(Color color) {
    color_ = color;
    return *this;
}

Vec3 MeshBuilder::Normal(Vec3 n) const {
    // Normals go through the inverse transpose so that scaled boxes keep faces' normals perpendicular.
    const auto& inv = normalMatrix_.m;
    // Taking the dot product of n with inv[0], inv[1] and inv[2] applies the transpose without
    // building it. With scale (2, 1, 1), a normal along (1, 1, 0) becomes (0.5, 1, 0) before
    // normalising, which stays perpendicular to the stretched slope.
    Vec3 out{inv[0][0] * n.x + inv[0][1] * n.y + inv[0][2] * n.z,
             inv[1][0] * n.x + inv[1][1] * n.y + inv[1][2] * n.z,
             inv[2][0] * n.x + inv[2][1] * n.y + inv[2][2] * n.z};
    return out.Normalized();
}

// Appends to all four streams at once so that they keep equal lengths, as Mesh::Valid demands. The
// vertex's own alpha multiplies the current colour's alpha, which is how AddSoftDisc fades its
// rim.
std::uint32_t MeshBuilder::Emit(const Vertex& v) {
    auto index = static_cast<std::uint32_t>(mesh_.positions.size());
    mesh_.positions.push_back(Point(v.position));
    mesh_.normals.push_back(Normal(v.normal));
    mesh_.colors.push_back({color_.r, color_.g, color_.b, color_.a * v.alpha});
    mesh_.uvs.push_back(v.uv);
    return index;
}

// Takes at least three corners of a flat convex polygon, in order around its edge. The normal
// passed in only decides the winding; the stored normals come from the corners, so they may differ
// for smooth shading. The winding test runs on placed points and the placed normal, so callers
// need not care about corner direction or mirroring. The first three corners must not lie on one
// line, or the cross product is zero and the test cannot tell the sides apart.
void MeshBuilder::AddFace(const Vertex* corners, int count, Vec3 normal) {
    Vec3 a = Point(corners[0].position), b = Point(corners[1].position), c = Point(corners[2].position);
    Vec3 n = Normal(normal);
    // Front faces have Cross(b - a, c - a) pointing inward (see the header).
    bool reverse = Vec3::Dot(Vec3::Cross(b - a, c - a), n) > 0.0f;
    std::uint32_t first = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t idx = Emit(corners[i]);
        if (i == 0) first = idx;
    }
    // Fans out from the first corner: four corners give (0, 1, 2) and (0, 2, 3), offset by first.
    // Swapping the last two indices turns a triangle over while leaving the shared corner in
    // place.
    for (int i = 1; i + 1 < count; ++i) {
        std::uint32_t i1 = first + static_cast<std::uint32_t>(i);
        std::uint32_t i2 = i1 + 1;
        if (reverse) std::swap(i1, i2);
        mesh_.indices.insert(mesh_.indices.end(), {first, i1, i2});
    }
}

MeshBuilder& MeshBuilder::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    Vertex v[3] = {{a, normal, {0, 0}}, {b, normal, {1, 0}}, {c, normal, {0, 1}}};
    AddFace(v, 3, normal);
    return *this;
}

MeshBuilder& MeshBuilder::AddBox(Vec3 size, Vec3 center) {
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The two axes that span the face: for axis 1 (y), u is 2 (z) and w is 0 (x). The sign
            // tables below walk around the rectangle, as the fan in AddFace needs, and serve both
            // signs because AddFace turns the winding where necessary.
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            Vec3 n;
            n[axis] = sign;
            Vertex corners[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                Vec3 p;
                p[axis] = sign * h[axis];
                p[u] = su[i] * h[u];
                p[w] = sv[i] * h[w];
                corners[i] = {center + p, n, {(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f}};
            }
            AddFace(corners, 4, n);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddBevelBox(Vec3 size, float bevel, Vec3 center) {
    Vec3 h = size * 0.5f;
    float smallest = std::min({h.x, h.y, h.z});
    // Staying just under the smallest half extent keeps the inset faces from shrinking to nothing
    // or crossing over. A 2×2×2 box with bevel 0.25 has inner = 0.75, so its +x face sits at x = 1
    // and spans ±0.75 in y and z; a bevel of 5 is cut to 0.999.
    float b = std::clamp(bevel, 0.0f, smallest * 0.999f);
    if (b <= 0.0f) return AddBox(size, center);
    Vec3 inner = h - Vec3(b, b, b);
    // The point of face (axis, sign) toward the signs of the other two axes.
    auto facePoint = [&](int axis, float sign, Vec3 signs) {
        // The sign given for the face's own axis does not matter, since that component is
        // overwritten with the full half extent. The edge strips below leave it unset for that
        // reason.
        Vec3 p = Vec3::Scale(inner, signs);
        p[axis] = sign * h[axis];
        return center + p;
    };
    // Six inset faces.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, w = (axis + 2) % 3;
            Vec3 n;
            n[axis] = sign;
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            Vertex corners[4];
            for (int i = 0; i < 4; ++i) {
                Vec3 s;
                s[u] = su[i];
                s[w] = sv[i];
                corners[i] = {facePoint(axis, sign, s), n, {(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f}};
            }
            AddFace(corners, 4, n);
        }
    }
    // Twelve edge strips between neighbouring faces, facing halfway between them.
    for (int a = 0; a < 3; ++a) {
        for (int c = a + 1; c < 3; ++c) {
            // The axis the edge runs along is the one left over: a = 0 and c = 1 give d = 2. Three
            // axis pairs times four sign pairs make the twelve edges.
            int d = 3 - a - c;
            for (float sa : {-1.0f, 1.0f}) {
                for (float sc : {-1.0f, 1.0f}) {
                    Vec3 n;
                    n[a] = sa;
                    n[c] = sc;
                    n = n.Normalized();
                    Vertex corners[4];
                    const float sd[2] = {-1, 1};
                    for (int i = 0; i < 2; ++i) {
                        Vec3 s;
                        s[c] = sc;
                        s[d] = sd[i];
                        corners[i] = {facePoint(a, sa, s), n, {0, static_cast<float>(i)}};
                    }
                    for (int i = 0; i < 2; ++i) {
                        Vec3 s;
                        s[a] = sa;
                        // Runs along the edge in the opposite direction to the first pair, so the
                        // four corners go round the strip. In the same direction the outline would
                        // cross itself like a bow tie.
                        s[d] = sd[1 - i];
                        corners[2 + i] = {facePoint(c, sc, s), n, {1, static_cast<float>(1 - i)}};
                    }
                    AddFace(corners, 4, n);
                }
            }
        }
    }
    // Eight corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                // Each triangle joins the nearest corners of the three faces that meet there,
                // closing the hole left between three edge strips.
                Vec3 s{sx, sy, sz};
                Vec3 n = s.Normalized();
                Vertex corners[3] = {{facePoint(0, sx, s), n, {0, 0}},
                                     {facePoint(1, sy, s), n, {1, 0}},
                                     {facePoint(2, sz, s), n, {0, 1}}};
                AddFace(corners, 3, n);
            }
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, bool caps, bool smooth) {
    segments = std::clamp(segments, 3, 256);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(segments);
        // The last segment ends at t1 = 1 instead of wrapping to 0, so the texture runs on to the
        // seam rather than being squeezed backwards across one segment.
        float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        float a0 = t0 * 2 * kPi, a1 = t1 * 2 * kPi;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 faceN = (d0 + d1).Normalized();
        // Smooth sides take the radial direction at each corner, so neighbouring segments agree
        // along their shared edge; flat sides use one normal for the whole quad. AddFace gets
        // faceN either way, as it needs a single direction for the winding.
        Vec3 n0 = smooth ? d0 : faceN, n1 = smooth ? d1 : faceN;
        Vertex side[4] = {{d0 * radius + Vec3(0, y0, 0), n0, {t0, 0}},
                          {d1 * radius + Vec3(0, y0, 0), n1, {t1, 0}},
                          {d1 * radius + Vec3(0, y1, 0), n1, {t1, 1}},
                          {d0 * radius + Vec3(0, y1, 0), n0, {t0, 1}}};
        AddFace(side, 4, faceN);
        if (caps) {
            for (float sign : {-1.0f, 1.0f}) {
                float y = sign > 0 ? y1 : y0;
                Vec3 n{0, sign, 0};
                Vertex tri[3] = {{{0, y, 0}, n, {0.5f, 0.5f}},
                                 {d0 * radius + Vec3(0, y, 0), n, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f}},
                                 {d1 * radius + Vec3(0, y, 0), n, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f}}};
                AddFace(tri, 3, n);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, int segments, bool cap) {
    segments = std::clamp(segments, 3, 256);
    float y0 = -height * 0.5f, y1 = height * 0.5f;
    Vec3 apex{0, y1, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
        float a1 = static_cast<float>(i + 1) / static_cast<float>(segments) * 2 * kPi;
        Vec3 p0{std::cos(a0) * radius, y0, std::sin(a0) * radius},
            p1{std::cos(a1) * radius, y0, std::sin(a1) * radius};
        Vec3 n = Vec3::Cross(p1 - p0, apex - p0).Normalized();
        Vec3 mid = (p0 + p1) * 0.5f;
        // Turns the side normal away from the axis, judged by the horizontal middle of the base
        // edge. With radius 1, height 2 and 4 segments, the first cross product is (-2, -1, -2),
        // which points inward and is flipped.
        if (Vec3::Dot(n, Vec3(mid.x, 0, mid.z)) < 0) n = -n;
        Vertex tri[3] = {{p0, n, {0, 0}}, {p1, n, {1, 0}}, {apex, n, {0.5f, 1}}};
        AddFace(tri, 3, n);
        if (cap) {
            Vec3 down{0, -1, 0};
            Vertex base[3] = {{{0, y0, 0}, down, {0.5f, 0.5f}}, {p0, down, {0, 0}}, {p1, down, {1, 0}}};
            AddFace(base, 3, down);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    // Ring 0 is the bottom pole and the last ring the top one, so v grows upward. The unit normal
    // doubles as the direction of the point, which gives smooth shading across faces.
    auto at = [&](int s, int r) {
        float u = static_cast<float>(s) / static_cast<float>(segments);
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = u * 2 * kPi, phi = v * kPi;
        Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
        return Vertex{n * radius, n, {u, v}};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            Vertex q[4] = {at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1)};
            Vec3 faceN = (q[0].normal + q[1].normal + q[2].normal + q[3].normal).Normalized();
            // At a pole two of the quad's corners fall together, so a single triangle is emitted.
            // In the bottom ring q[0] and q[1] coincide, and a full quad would leave AddFace no
            // usable cross product for its winding test; in the top ring q[2] and q[3] coincide.
            if (r == 0) {
                Vertex tri[3] = {q[0], q[2], q[3]};
                AddFace(tri, 3, faceN);
            } else if (r == rings - 1) {
                Vertex tri[3] = {q[0], q[1], q[2]};
                AddFace(tri, 3, faceN);
            } else {
                AddFace(q, 4, faceN);
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddIcosphere(float radius, int subdivisions) {
    // Each level turns one triangle into four, so the 20 starting faces become 80, 320, 1280 and
    // at most 5120.
    subdivisions = std::clamp(subdivisions, 0, 4);
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : points)
        p = p.Normalized();
    std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                             {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                             {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                             {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        std::map<std::pair<int, int>, int> midpoints;
        auto mid = [&](int a, int b) {
            // Ordering the pair makes edge (a, b) and edge (b, a) one key, so two faces sharing an
            // edge share its midpoint. The key refers to the lambda's own parameters and is copied
            // into the map before they go.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalising pushes the midpoint out onto the unit sphere; without it, subdividing
            // would only split the flat faces. The radius is applied at the end.
            points.push_back(((points[a] + points[b]) * 0.5f).Normalized());
            int index = static_cast<int>(points.size()) - 1;
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<int, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    for (const auto& f : faces) {
        Vec3 a = points[f[0]] * radius, b = points[f[1]] * radius, c = points[f[2]] * radius;
        // The direction of the triangle's centre serves as the normal of all three corners, giving
        // flat facets, so vertices are not shared between faces.
        AddTriangle(a, b, c, ((a + b + c) / 3.0f).Normalized());
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(Vec2 size) {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vec3 n{0, 0, -1};
    Vertex corners[4] = {{{-hx, -hy, 0}, n, {0, 0}},
                         {{hx, -hy, 0}, n, {1, 0}},
                         {{hx, hy, 0}, n, {1, 1}},
                         {{-hx, hy, 0}, n, {0, 1}}};
    AddFace(corners, 4, n);
    return *this;
}

MeshBuilder& MeshBuilder::AddSoftDisc(float radius, float softness, int segments) {
    segments = std::clamp(segments, 3, 256);
    softness = std::clamp(softness, 0.0f, 1.0f);
    // Splits the disc into an opaque core and a ring fading to alpha 0 at the rim. With radius 2
    // and softness 0.25 the core ends at 1.5, and its UVs at 0.75 of the way out, so the texture
    // runs evenly across both. Softness 1 leaves no core, and softness 0 a ring of no area.
    float innerR = radius * (1.0f - softness);
    Vec3 up{0, 1, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = static_cast<float>(i) / static_cast<float>(segments) * 2 * kPi;
        float a1 = static_cast<float>(i + 1) / static_cast<float>(segments) * 2 * kPi;
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        auto uv = [](Vec3 p, float r) { return Vec2{0.5f + p.x * 0.5f * r, 0.5f + p.z * 0.5f * r}; };
        if (innerR > 0) {
            Vertex core[3] = {{{0, 0, 0}, up, {0.5f, 0.5f}, 1},
                              {d0 * innerR, up, uv(d0, 1 - softness), 1},
                              {d1 * innerR, up, uv(d1, 1 - softness), 1}};
            AddFace(core, 3, up);
        }
        Vertex ring[4] = {{d0 * innerR, up, uv(d0, 1 - softness), 1},
                          {d0 * radius, up, uv(d0, 1), 0},
                          {d1 * radius, up, uv(d1, 1), 0},
                          {d1 * innerR, up, uv(d1, 1 - softness), 1}};
        AddFace(ring, 4, up);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Merge(const Mesh& mesh) {
    if (!mesh.Valid()) return *this;
    // Taken before any vertex is appended, since the incoming indices count from 0: with 24
    // vertices already here, index 3 becomes 27.
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    bool mirrored = false;
    {
        // A mirroring placement flips the winding; swap two corners of every triangle to keep faces out.
        const auto& m = transform_.m;
        // The determinant of the upper 3×3 part is negative when the placement mirrors, as a scale
        // of (-1, 1, 1) does. AddFace has no need of this because it tests the placed corners, but
        // here the source's winding is kept as it comes.
        float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                    m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                    m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
        mirrored = det < 0;
    }
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Color c = mesh.colors.empty() ? Color::White() : mesh.colors[i];
        mesh_.positions.push_back(Point(mesh.positions[i]));
        mesh_.normals.push_back(Normal(mesh.normals[i]));
        mesh_.colors.push_back({c.r * color_.r, c.g * color_.g, c.b * color_.b, c.a * color_.a});
        // Missing UVs are filled with a default value, as missing colours are with white, so the
        // streams stay equal in length.
        mesh_.uvs.push_back(mesh.uvs.empty() ? Vec2{} : mesh.uvs[i]);
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                      c = base + mesh.indices[i + 2];
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

// Copies the streams, so the builder can go on adding and build again; each call yields a separate
// mesh with its own id. MarkChanged must follow the copying, as it computes the bounds from the
// positions.
MeshHandle MeshBuilder::Build() const {
    auto mesh = Mesh::Create();
    mesh->positions = mesh_.positions;
    mesh->normals = mesh_.normals;
    mesh->colors = mesh_.colors;
    mesh->uvs = mesh_.uvs;
    mesh->indices = mesh_.indices;
    mesh->MarkChanged();
    return mesh;
}

// Resets placement and colour as well as geometry, so both must be set again before the next shape
// if the defaults do not suit.
void MeshBuilder::Clear() {
    mesh_ = Mesh();
    SetMatrix(Mat4::Identity());
    color_ = Color::White();
}

}  // namespace qr
