#include "platform/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace navigation {
namespace {

// Every walkable polygon carries this flag; the agents' filter asks for it.
constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 4096;

template <class T, void (*FreeFn)(T*)>
struct RecastFree {
    void operator()(T* p) const { FreeFn(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

rcConfig ConfigFor(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Regions smaller than 8 x 8 cells are noise on tops of props; smaller than 20 x 20 merge.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(geometry.vertices().data(), geometry.vertexCount(), config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

// The Recast pipeline up to the polygon mesh and its height detail; the stage that failed in
// `failed` otherwise.
bool BuildPolygons(const NavGeometry& geometry, const rcConfig& config, PolyMesh& polys, PolyMeshDetail& detail,
                   std::string& failed) {
    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch)) {
        failed = "the height field (" + std::to_string(config.width) + " x " + std::to_string(config.height) +
                 " cells)";
        return false;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices().data(), geometry.vertexCount(),
                            geometry.indices().data(), geometry.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&context, geometry.vertices().data(), geometry.vertexCount(), geometry.indices().data(),
                              areas.data(), geometry.triangleCount(), *solid, config.walkableClimb)) {
        failed = "rasterising";
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        failed = "the regions";
        return false;
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        failed = "the contours";
        return false;
    }
    polys.reset(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) {
        failed = "the polygons";
        return false;
    }
    detail.reset(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist, config.detailSampleMaxError, *detail)) {
        failed = "the height detail";
        return false;
    }
    return true;
}

// Detour's tile data from Recast's meshes; the data belongs to the caller (dtFree) when not null.
std::pair<unsigned char*, int> TileData(const rcConfig& config, const NavMeshBuildSettings& settings,
                                        rcPolyMesh& polys, const rcPolyMeshDetail& detail) {
    for (int i = 0; i < polys.npolys; ++i)
        polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {nullptr, 0};
    return {data, size};
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                        std::string_view owner) {
    const auto fail = [owner](const std::string& why) {
        engine::LogEngineError(std::string(owner) + ": no navigation mesh: " + why);
        return nullptr;
    };
    if (geometry.empty()) return fail("no geometry");
    const rcConfig config = ConfigFor(geometry, settings);
    PolyMesh polys;
    PolyMeshDetail detail;
    std::string failed;
    if (!BuildPolygons(geometry, config, polys, detail, failed)) return fail("building " + failed + " failed");
    if (polys->npolys == 0) return fail("nothing in the geometry is walkable");
    const auto [data, size] = TileData(config, settings, *polys, *detail);
    if (data == nullptr) return fail("Detour refused the polygons (" + std::to_string(polys->nverts) + " vertices)");

    std::unique_ptr<dtNavMesh, Free> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not take the tile");
    }
    std::unique_ptr<dtNavMeshQuery, Free> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) return fail("no query");
    return std::unique_ptr<NavMesh>(new NavMesh(mesh.release(), query.release()));
}

NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *mesh_;
    const dtMeshTile* tile = mesh.getTile(0);
    return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

void NavMesh::Free::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::Free::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

}  // namespace navigation
