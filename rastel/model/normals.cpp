// Vertex normals of smooth faces and face normals of flat faces.
#include <initializer_list>

#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

void model::calculatenormals() {
    if (manager == nullptr) return;  // an empty model: no vertices, no faces
    manager->beginallocation();
    normals = manager->allocatearray<sizeof(float4), 16>(normalcount);
    facenormals = manager->allocatearray<sizeof(float4), 16>(facecount);
    manager->endallocation();

    float4* vertexnormal = normaldata();
    float4* facenormal = facenormaldata();
    const float4* p = positiondata();
    const uint16_t *a = corners(0), *b = corners(1), *c = corners(2);
    const uint8_t* types = facetypedata();
    for (int32_t i = 0; i < normalcount; ++i) zerofloat4(vertexnormal[i]);

    for (int32_t f = 0; f < facecount; ++f) {
        const float4 &pa = p[a[f]], &pb = p[b[f]], &pc = p[c[f]];
        float ux = pb.x - pa.x, uy = pb.y - pa.y, uz = pb.z - pa.z;
        float vx = pc.x - pa.x, vy = pc.y - pa.y, vz = pc.z - pa.z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        float length = sqrtscalar(nx * nx + ny * ny + nz * nz);
        if (length != 0.0f) {
            // A face of zero area keeps (0, 0, 0), and still counts below.
            float r = 1.0f / length;
            nx = nx * r;
            ny = ny * r;
            nz = nz * r;
        }
        uint8_t type = types != nullptr ? types[f] : facesmooth;
        if (type == facesmooth) {
            for (uint16_t v : {a[f], b[f], c[f]}) {  // a vertex used twice gets it twice
                float4& n = vertexnormal[v];
                n.x = n.x + nx;
                n.y = n.y + ny;
                n.z = n.z + nz;
                n.w = n.w + 1.0f;
            }
        } else if (type == faceflat) {
            facenormal[f] = float4(nx, ny, nz, 1.0f);
        }
    }

    // The mean of the unit normals, not renormalised; unused vertices stay 0.
    for (int32_t i = 0; i < normalcount; ++i) {
        float4& n = vertexnormal[i];
        if (n.w == 0.0f) continue;
        float r = 1.0f / n.w;
        n = float4(n.x * r, n.y * r, n.z * r, 1.0f);
    }
}

}  // namespace rastel
