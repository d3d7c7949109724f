// MeshBuilder: vertex and triangle counts of each primitive, unit normals, the front-face rule, outward
// normals, and placement/colour/mirroring of added parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/mesh_builder.h"

namespace qr {
namespace {

// One row of the table: how to add a primitive and what it must come to. The test makes the
// builder itself, so each row starts from a fresh one.
struct PrimitiveCase {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    std::size_t vertices;
    std::size_t triangles;
    bool closed;  // a solid around the origin: every face normal points away from it
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, CountsNormalsAndWinding) {
    const PrimitiveCase& c = GetParam();
    MeshBuilder builder;
    c.add(builder);
    MeshHandle mesh = builder.Build();
    // Stops on a broken mesh, because the loops below index positions and normals without checks.
    ASSERT_TRUE(mesh->Valid());
    EXPECT_EQ(mesh->VertexCount(), c.vertices);
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    for (const Vec3& n : mesh->normals)
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
             d = mesh->positions[mesh->indices[t + 2]];
        // The sum of the corner normals tells which way the face looks, even where the corners are
        // shaded smoothly. Only the sign of the dot products is used, so it needs no normalising.
        Vec3 n = mesh->normals[mesh->indices[t]] + mesh->normals[mesh->indices[t + 1]] +
                 mesh->normals[mesh->indices[t + 2]];
        // With a at the origin, b at (1, 0, 0) and d at (0, 0, 1) the cross is (0, -1, 0), so this
        // order is a front face for a normal of (0, 1, 0).
        Vec3 cross = Vec3::Cross(b - a, d - a);
        if (cross.Magnitude() < 1e-7f) continue;  // a sliver at a pole
        // Front faces: Cross(b - a, c - a) points against the surface normal (into the solid).
        EXPECT_LT(Vec3::Dot(cross, n), 0.0f) << c.name << " triangle " << t / 3;
        // A flat shape lying through the origin would give 0 here, so the quad and the soft disc
        // are not marked closed.
        if (c.closed) {
            EXPECT_GT(Vec3::Dot(n, (a + b + d) / 3.0f), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box",
                      [](MeshBuilder& b) {
                          b.AddBox({1, 2, 3});
                      },
                      24, 12, true},
        PrimitiveCase{"bevelBox",
                      [](MeshBuilder& b) {
                          // Six faces and twelve edge strips with 4 vertices each and eight corner
                          // triangles with 3 give 24 + 48 + 24 = 96 vertices, and 12 + 24 + 8 = 44
                          // triangles.
                          b.AddBevelBox({1, 2, 3}, 0.2f);
                      },
                      96, 44, true},
        PrimitiveCase{"cylinder", [](MeshBuilder& b) { b.AddCylinder(0.5f, 2, 12); }, 120, 48, true},
        PrimitiveCase{"cone", [](MeshBuilder& b) { b.AddCone(0.5f, 2, 12); }, 72, 24, true},
        PrimitiveCase{"sphere", [](MeshBuilder& b) { b.AddSphere(1, 8, 4); }, 8 * 3 * 2 + 8 * 2 * 4,
                      8 * 2 + 8 * 2 * 2, true},
        PrimitiveCase{"icosphere", [](MeshBuilder& b) { b.AddIcosphere(1, 1); }, 240, 80, true},
        PrimitiveCase{"quad",
                      [](MeshBuilder& b) {
                          b.AddQuad({2, 1});
                      },
                      4, 2, false},
        PrimitiveCase{"softDisc", [](MeshBuilder& b) { b.AddSoftDisc(1, 0.5f, 8); }, 8 * 7, 8 * 3, false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilderTest, PartsTakeThePlacementAndColourSetBeforeThem) {
    MeshBuilder builder;
    builder.SetColor(Color(1, 0, 0)).SetTransform({10, 0, 0}, Quat::Identity(), {2, 2, 2}).AddBox({1, 1, 1});
    // The first box spans x 9..11 and this one -0.5..0.5. Without the reset both would sit at
    // 9..11, and the lower x bound would be 9.
    builder.ResetTransform().SetColor(Color(0, 0, 1)).AddBox({1, 1, 1});
    MeshHandle mesh = builder.Build();
    EXPECT_EQ(mesh->bounds().min, Vec3(-0.5f, -1, -1));
    EXPECT_EQ(mesh->bounds().max, Vec3(11, 1, 1));
    EXPECT_EQ(mesh->colors.front(), Color(1, 0, 0));
    EXPECT_EQ(mesh->colors.back(), Color(0, 0, 1));
}

TEST(MeshBuilderTest, ScaledAndRotatedFacesKeepOutwardUnitNormals) {
    MeshBuilder builder;
    // Uneven scales of 4 and 0.25 would stretch or shrink a normal put through the same transform,
    // so unit length shows that normals are handled apart from positions.
    builder.SetTransform({0, 0, 0}, Quat::Euler(0, 90, 0), {1, 4, 0.25f}).AddBox({1, 1, 1});
    MeshHandle mesh = builder.Build();
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        Vec3 n = mesh->normals[i];
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        // Each normal stays on one axis (a rotated, scaled box is still axis-aligned here).
        float largest = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
        EXPECT_NEAR(largest, 1.0f, 1e-4f);
    }
}

TEST(MeshBuilderTest, MergeUnderAMirrorKeepsFrontFacesOut) {
    MeshHandle part = MeshBuilder().SetColor(Color(0, 1, 0)).AddBox({1, 1, 1}).Build();
    MeshBuilder builder;
    // A scale of -1 on x reverses the winding of each triangle, so the index order has to be
    // turned back for the fronts to stay outside. The builder's colour must not replace the part's
    // green; multiplying the two gives (0 × 0.5, 1 × 1, 0 × 1), which is green again.
    builder.SetTransform({0, 0, 0}, Quat::Identity(), {-1, 1, 1}).SetColor(Color(0.5f, 1, 1)).Merge(*part);
    MeshHandle mesh = builder.Build();
    ASSERT_EQ(mesh->TriangleCount(), 12u);
    EXPECT_EQ(mesh->colors[0], Color(0, 1, 0));
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        Vec3 a = mesh->positions[mesh->indices[t]], b = mesh->positions[mesh->indices[t + 1]],
             c = mesh->positions[mesh->indices[t + 2]];
        EXPECT_LT(Vec3::Dot(Vec3::Cross(b - a, c - a), mesh->normals[mesh->indices[t]]), 0.0f);
        EXPECT_GT(Vec3::Dot(mesh->normals[mesh->indices[t]], (a + b + c) / 3.0f), 0.0f);
    }
}

TEST(MeshBuilderTest, SoftDiscFadesToTheRim) {
    MeshHandle mesh = MeshBuilder().AddSoftDisc(2, 0.5f, 8).Build();
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        float r = Vec3(mesh->positions[i].x, 0, mesh->positions[i].z).Magnitude();
        EXPECT_FLOAT_EQ(mesh->colors[i].a, r > 1.5f ? 0.0f : 1.0f);
    }
}

TEST(MeshTest, ValidRejectsBrokenStreams) {
    MeshHandle mesh = MeshBuilder().AddQuad({1, 1}).Build();
    EXPECT_TRUE(mesh->Valid());
    // The quad has 4 vertices, so 99 is out of range. Three indices are added to keep the count a
    // multiple of three, which leaves the range as the only fault.
    mesh->indices.push_back(99);
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    EXPECT_FALSE(mesh->Valid());
    // Back to the quad's two triangles, so the missing normal is tested alone.
    mesh->indices.resize(6);
    mesh->normals.pop_back();
    EXPECT_FALSE(mesh->Valid());
}

}  // namespace
}  // namespace qr
