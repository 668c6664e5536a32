/*
 * Turns collected triangles into one Detour mesh with a query over it. The level's bounds are cut
 * into square tiles on the ground plane, the triangles are sorted once into walkable and not, and
 * worker threads then run each tile through Recast to a block of Detour data. Back on the calling
 * thread the blocks are handed to the mesh one by one, and their ownership goes with them. A tile
 * with nothing walkable is skipped, but one that fails ends the whole build.
 */
#include "platform/navigation/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace navigation {
namespace {

// Every walkable polygon carries this flag; the agents' filter asks for it.
constexpr unsigned short kWalkableFlag = 1;
// Detour's own limit for a polygon; it refuses tile data built with more.
constexpr int kMaxVertsPerPoly = 6;
// The nodes one path search may open; a search that runs out of them ends with a partial path.
constexpr int kMaxQueryNodes = 4096;
// Tiles of 128 x 128 cells (32 m at the default cell size), built side by side on a few threads:
// a 200 m level takes about 70 ms on eight of them where one piece takes 330 ms or more, and no
// tile's region pass sees more than its own area.
constexpr int kTileCells = 128;
constexpr unsigned kMaxBuildThreads = 8;

// Recast's objects must go back through its own free functions, not delete. With this deleter each
// early return in BuildPolygons releases the stages built so far.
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

// The voxel settings shared by every tile; bmin and bmax bound the whole geometry.
rcConfig LevelConfig(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // Height and radius round up and climb rounds down, so whole cells never promise the agent
    // more room or reach than it has. With cells 0.2 high, a height of 1.9 is 9.5 cells and
    // becomes 10, while a climb of 0.5 is 2.5 cells and becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // In cells, from 12 world units: 48 at a cell size of 0.25. Longer border edges are split,
    // which avoids long thin polygons.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    // How far, in cells, a simplified outline may stray from the raw cell border.
    config.maxSimplificationError = 1.3f;
    // Regions smaller than 8 x 8 cells are noise on tops of props; smaller than 20 x 20 merge.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    // Both detail values are in world units, unlike the cell counts above: a height sample every
    // six cells, and at most about one cell height of error.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    config.tileSize = kTileCells;
    // Each tile sees this far into its neighbours, so regions and erosion match at the seams.
    config.borderSize = config.walkableRadius + 3;
    rcCalcBounds(geometry.vertices().data(), geometry.vertexCount(), config.bmin, config.bmax);
    return config;
}

// The level's config cut down to tile (x, y), its border included.
rcConfig TileConfig(const rcConfig& level, int x, int y) {
    rcConfig config = level;
    // With a walkable radius of 2 cells the border is 5, so the grid is 128 + 2 * 5 = 138 cells a
    // side.
    config.width = config.height = level.tileSize + 2 * level.borderSize;
    const float tileSide = static_cast<float>(level.tileSize) * level.cs;
    const float border = static_cast<float>(level.borderSize) * level.cs;
    // The tile's y runs along world z. At a cell size of 0.25 and a border of 5 cells, tile 1
    // spans 32 to 64 from the level's minimum and is widened by 1.25 to 30.75 and 65.25. The
    // vertical bounds stay the level's, so all tiles count height from the same floor.
    config.bmin[0] = level.bmin[0] + static_cast<float>(x) * tileSide - border;
    config.bmin[2] = level.bmin[2] + static_cast<float>(y) * tileSide - border;
    config.bmax[0] = level.bmin[0] + static_cast<float>(x + 1) * tileSide + border;
    config.bmax[2] = level.bmin[2] + static_cast<float>(y + 1) * tileSide + border;
    return config;
}

// The triangles of the geometry and, per triangle, whether it is walkable and its footprint.
struct Triangles {
    // Only a reference: the geometry must outlive this and stay unchanged while the tiles are
    // built.
    const NavGeometry& geometry;
    std::vector<unsigned char> areas;
    std::vector<float> bounds;  // min x, min z, max x, max z per triangle
};

// Runs once before the threads start, so the slope test and the footprints are not worked out
// again for each tile.
Triangles Classify(const NavGeometry& geometry, const rcConfig& level) {
    Triangles triangles{geometry,
                        std::vector<unsigned char>(static_cast<std::size_t>(geometry.triangleCount()), 0),
                        std::vector<float>(static_cast<std::size_t>(geometry.triangleCount()) * 4)};
    // The false turns off Recast's logging and timers.
    rcContext context(false);
    // Recast writes only the entries of triangles gentle enough to walk on, so the zeros set above
    // are what marks the rest as unwalkable.
    rcMarkWalkableTriangles(&context, level.walkableSlopeAngle, geometry.vertices().data(),
                            geometry.vertexCount(), geometry.indices().data(), geometry.triangleCount(),
                            triangles.areas.data());
    const float* v = geometry.vertices().data();
    const int* index = geometry.indices().data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        float* b = &triangles.bounds[static_cast<std::size_t>(t) * 4];
        const float* a = v + 3 * index[3 * t];
        // The footprint starts as the first corner alone and grows to take in the other two.
        b[0] = b[2] = a[0];
        b[1] = b[3] = a[2];
        for (int k = 1; k < 3; ++k) {
            const float* p = v + 3 * index[3 * t + k];
            b[0] = std::min(b[0], p[0]);
            b[1] = std::min(b[1], p[2]);
            b[2] = std::max(b[2], p[0]);
            b[3] = std::max(b[3], p[2]);
        }
    }
    return triangles;
}

// Rasterises the triangles that reach into the tile.
bool Rasterise(rcContext& context, const Triangles& triangles, const rcConfig& config, rcHeightfield& solid) {
    const NavGeometry& geometry = triangles.geometry;
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        const float* b = &triangles.bounds[static_cast<std::size_t>(t) * 4];
        // Compares footprints with the tile's bounds including its border, so a triangle near a
        // seam goes into both neighbours. Touching counts as overlap, and height plays no part.
        if (b[0] > config.bmax[0] || b[2] < config.bmin[0] || b[1] > config.bmax[2] || b[3] < config.bmin[2])
            continue;
        const int* index = &geometry.indices()[static_cast<std::size_t>(t) * 3];
        const float* v = geometry.vertices().data();
        // Unwalkable triangles go in too: walls and ceilings must still block cells and limit
        // headroom.
        if (!rcRasterizeTriangle(&context, v + 3 * index[0], v + 3 * index[1], v + 3 * index[2],
                                 triangles.areas[t], solid, config.walkableClimb)) {
            return false;
        }
    }
    return true;
}

// The Recast pipeline for one tile, up to the polygon mesh and its height detail; the stage that
// failed in `failed` otherwise.
bool BuildPolygons(const Triangles& triangles, const rcConfig& config, PolyMesh& polys,
                   PolyMeshDetail& detail, std::string& failed) {
    // A context of its own for each tile, as several tiles are built at the same time.
    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        failed = "the height field";
        return false;
    }
    if (!Rasterise(context, triangles, config, *solid)) {
        failed = "rasterising";
        return false;
    }
    // Needs the finished height field, and comes before the ledge filter because it can make spans
    // walkable again that the ledge filter must then be able to rule out.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    // The || chain runs the steps in order and stops at the first failure. Erosion comes before
    // the distance field so that regions already keep the agent's radius from walls, and the
    // regions are grown from that distance field.
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea,
                        config.mergeRegionArea)) {
        failed = "the regions";
        return false;
    }
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        failed = "the contours";
        return false;
    }
    polys.reset(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) {
        failed = "the polygons";
        return false;
    }
    detail.reset(rcAllocPolyMeshDetail());
    // Samples heights from the compact field, which therefore has to live until here.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        failed = "the height detail";
        return false;
    }
    return true;
}

// One tile's Detour data (dtFree'd by whoever ends up holding it), or why there is none.
struct Tile {
    // Null both for a failed tile and for an empty one; `failed` tells them apart.
    unsigned char* data = nullptr;
    int size = 0;
    std::string failed;  // empty for a tile with nothing walkable in it
};

// Called from several threads at once: it reads the shared input and returns its result by value.
// The Recast meshes can be dropped on return because Detour copies what it needs into the tile's
// own block.
Tile BuildTile(const Triangles& triangles, const rcConfig& level, const NavMeshBuildSettings& settings, int x,
               int y) {
    const rcConfig config = TileConfig(level, x, y);
    Tile tile;
    PolyMesh polys;
    PolyMeshDetail detail;
    if (!BuildPolygons(triangles, config, polys, detail, tile.failed)) return tile;
    // A gap in the level is no failure, but Detour refuses to make data from zero polygons, so
    // such a tile returns early.
    if (polys->npolys == 0) return tile;
    // Recast leaves the flags for the caller to fill, and a polygon with no flag set is passed
    // over by a filter that asks for one.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, so the settings are used and not the rounded cell counts.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = x;
    params.tileY = y;
    // Recast has already taken the border off these bounds. The ones in `config` still include it
    // and would shift the tile off the mesh's grid.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // A tree of bounds within the tile, so that finding polygons near a point need not test them
    // all.
    params.buildBvTree = true;
    // One cause is size: Detour's vertex indices are 16 bits wide, so the count is worth
    // reporting.
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size))
        tile.failed = "Detour's tile data (" + std::to_string(polys->nverts) + " vertices)";
    return tile;
}

// Builds every tile, on a few threads: each tile reads only the shared triangles.
std::vector<Tile> BuildTiles(const Triangles& triangles, const rcConfig& level,
                             const NavMeshBuildSettings& settings, int tilesX, int tilesY) {
    // Sized up front and never resized, so threads can fill different elements without a lock.
    std::vector<Tile> tiles(static_cast<std::size_t>(tilesX * tilesY));
    std::atomic<int> next{0};
    const auto work = [&] {
        // The atomic counter gives each index to one thread, and a thread that finishes early
        // takes the next. Indices go row by row: with 3 tiles across, 7 is x 1, y 2.
        for (int i = next++; i < tilesX * tilesY; i = next++)
            tiles[static_cast<std::size_t>(i)] =
                BuildTile(triangles, level, settings, i % tilesX, i / tilesX);
    };
    // hardware_concurrency may return 0 when it cannot tell; the clamp makes that one thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBuildThreads);
    {
        std::vector<std::jthread> workers;
        // Counts from 1 because the calling thread works too: 8 threads start 7 workers, and 3
        // tiles start 2.
        for (unsigned t = 1; t < std::min<unsigned>(threads, static_cast<unsigned>(tiles.size())); ++t)
            workers.emplace_back(work);
        work();
    }  // every worker has joined: the tiles are complete
    return tiles;
}

// The fewest bits that can number `count` things: 1 gives 0, 5 gives 3 and 8 also gives 3.
int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count)
        ++bits;
    return bits;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                        std::string_view owner) {
    const auto fail = [owner](const std::string& why) {
        engine::LogEngineError(std::string(owner) + ": no navigation mesh: " + why);
        return nullptr;
    };
    if (geometry.empty()) return fail("no geometry");
    const rcConfig level = LevelConfig(geometry, settings);
    int cellsX = 0;
    int cellsY = 0;
    rcCalcGridSize(level.bmin, level.bmax, level.cs, &cellsX, &cellsY);
    // Rounds up so that a partial tile still covers the far edge: 800 cells give 927 / 128 = 7
    // tiles.
    const int tilesX = (cellsX + kTileCells - 1) / kTileCells;
    const int tilesY = (cellsY + kTileCells - 1) / kTileCells;
    // A polygon reference holds the tile and the polygon in 22 bits (the rest is Detour's salt).
    const int tileBits = BitsFor(tilesX * tilesY);
    // At 14 bits for the tile, 8 are left for the polygon, or 256 in a tile; more tiles would
    // leave too few.
    if (tileBits > 14)
        return fail(std::to_string(tilesX) + " x " + std::to_string(tilesY) + " tiles are too many");

    // The classified triangles are a temporary that lasts until BuildTiles returns, by which time
    // its workers have joined.
    std::vector<Tile> tiles = BuildTiles(Classify(geometry, level), level, settings, tilesX, tilesY);
    // For use only while no tile has been given to the mesh, since the mesh frees those it takes.
    // Null data is fine for dtFree.
    const auto freeTiles = [&tiles] {
        for (Tile& tile : tiles)
            dtFree(tile.data);
    };
    const auto broken =
        std::find_if(tiles.begin(), tiles.end(), [](const Tile& tile) { return !tile.failed.empty(); });
    if (broken != tiles.end()) {
        const std::string why = "building " + broken->failed + " failed";
        freeTiles();
        return fail(why);
    }

    // Origin and tile size must match those in TileConfig, or neighbouring tiles would not line up
    // and be linked.
    dtNavMeshParams params{};
    rcVcopy(params.orig, level.bmin);
    params.tileWidth = params.tileHeight = static_cast<float>(kTileCells) * level.cs;
    // 49 tiles need 6 bits, which allows 64 tiles and leaves 16 bits, or 65536 polygons, for each.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    std::unique_ptr<dtNavMesh, Free> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        freeTiles();
        return fail("Detour could not take " + std::to_string(tiles.size()) + " tiles");
    }
    std::string failed;
    bool walkable = false;
    for (Tile& tile : tiles) {
        if (tile.data == nullptr) continue;
        // DT_TILE_FREE_DATA hands the block to the mesh, but only on success, so a refused block
        // is freed here. The loop carries on after a refusal so that the remaining blocks also
        // find an owner or are freed.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile.data);
            failed = "Detour refused a tile";
        }
        walkable = true;
    }
    // Returning destroys the mesh, and with it the tiles it accepted.
    if (!failed.empty()) return fail(failed);
    if (!walkable) return fail("nothing in the geometry is walkable");
    std::unique_ptr<dtNavMeshQuery, Free> query(dtAllocNavMeshQuery());
    // The query keeps a pointer to the mesh, so the mesh has to outlive it.
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) return fail("no query");
    return std::unique_ptr<NavMesh>(new NavMesh(mesh.release(), query.release()));
}

// Members go in reverse order of declaration: the query first, then the mesh it points to.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
    // Through a const reference, since Detour's non-const getTile is private.
    const dtNavMesh& mesh = *mesh_;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Slots are allotted up to a power of two, so some stay unused and have no header.
        if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
    }
    return count;
}

void NavMesh::Free::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMesh::Free::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

}  // namespace navigation
