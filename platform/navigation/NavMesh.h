#pragma once
// A navigation mesh built with Recast from static geometry, in tiles joined into one Detour mesh,
// and the Detour query over it. A level of 200 m x 200 m builds in well under the load budget on
// a few cores (bench/NavigationBench.cpp), so meshes are built at load, not baked into content.
#include <memory>

#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace navigation {

class NavMesh {
  public:
    // Nothing, with an error line naming `owner`, when the geometry has no walkable surface or
    // the mesh cannot be built. The settings must be sane (NavMeshBuildSettings::Sanitized).
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string_view owner);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    int polygonCount() const;

  private:
    struct Free {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query) : mesh_(mesh), query_(query) {}

    std::unique_ptr<dtNavMesh, Free> mesh_;
    std::unique_ptr<dtNavMeshQuery, Free> query_;
};

}  // namespace navigation
