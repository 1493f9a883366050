// The native object behind a Java `j`: an indexed triangle mesh with a colour,
// an optional texture and an optional alpha per face, billboards anchored on
// faces, three label groups for animation, and the lighting data and bounds
// derived from the mesh. The record is fixed; every variable-size array is a
// block of the `manager` arena reached through an allocatedmemory handle, so
// blocks may move when the arena compacts and may be shared between copies.
// An empty handle means the array is absent.
//
// Faces are numbered textured faces first, then untextured ones, each group
// in the order Java gave them; every per-face array, label and billboard uses
// these numbers.
//
// Invariants (isvalid; construction establishes them, operations rely on them):
//   manager == null  => every handle is empty
//   every block held => its owner is manager
//   0 <= normalcount <= vertexcount; texturedfacecount <= facecount
//   positions: >= vertexcount entries (when vertexcount > 0)
//   normals, sharednormals (when present): >= normalcount entries
//   vertexmasks: Java's length; a vertex beyond it matches no mask
//   facea, faceb, facec, fhsl: >= facecount entries (when facecount > 0), and
//     every corner < normalcount
//   facetypes, facealphas, facemasks, facenormals (when present): >= facecount
//   facecolours (when present): >= 3 x facecount colours
//   textureids, texturecoords[0..2] (when present): >= texturedfacecount
//   billboardscreens: as many entries as billboards; a billboard's face <
//     facecount and its three corners are one vertex
//   triangleindices: >= 3 x trianglecount + extraindexcount entries
//   label group: ranges[k].start = sum of the counts before k, indices holds
//     their sum; members in the order of their Java arrays within a label
//   boundsvalid == 1 only while the bounds match positions
#pragma once
#include <cstddef>
#include <cstdint>

#include "rastel/util/simd/float4.h"
#include "rastel/util/memorymanager/allocatedmemory.h"
#include "rastel/util/memorymanager/poolstorage.h"

namespace rastel {

class memorymanager;
class ground;
struct modelinput;
struct faceorder;

// Animation step types Java passes; any other value does nothing, and
// stepturn is accepted and changes nothing.
enum steptype : int32_t {
    steporigin = 0,
    steptranslate = 1,
    steprotate = 2,
    stepscale = 3,           // vertices
    stepalpha = 5,           // faces
    stepcolour = 7,          // faces
    stepoffset = 8,          // billboards
    stepturn = 9,
    stepbillboardscale = 10,
};

// Scale factors of the scale steps are in 128ths.
constexpr float scaleunit = 1.0f / 128.0f;

// Members (vertex, face or billboard numbers) grouped by label 0 .. n - 1.
struct labelgroup {
    struct range {
        int32_t start;  // running sum of the counts of the labels before
        int32_t count;
    };
    allocatedmemory ranges;   // one range per label
    allocatedmemory indices;  // uint16_t members, grouped by label, in Java order within one

    int32_t labelcount() const { return static_cast<int32_t>(ranges.count<sizeof(range)>()); }
    const range* rangedata() const { return ranges.as<range>(); }
    uint16_t* memberdata() const { return indices.as<uint16_t>(); }

    bool isvalid() const;

    // A group of n labels with the given member counts; indices not yet filled.
    static labelgroup build(int32_t n, const int32_t* counts, memorymanager& manager);
};
static_assert(sizeof(labelgroup::range) == 8);

// A billboard's definition, fixed after construction.
struct billboard {
    uint16_t face;      // anchor face: its centroid, one vertex after construction
    uint16_t width;     // half width in world units, along the view's horizontal
    uint16_t height;    // half height, along the view's vertical
    int16_t textureid;  // drawn as the billboard's sprite
    uint8_t blend;      // 0 copy, 1 alpha blend, 2 additive
    uint8_t colourop;   // 0 modulate, 1 plain, 2 tint, 3 add colour, 4 subtract colour
    uint16_t spare;
};
static_assert(sizeof(billboard) == 12);

// A billboard's drawing state.
struct billboardscreen {
    uint32_t colour;         // alpha 255 - the anchor face's alpha, RGB from its HSL code
    float scalex, scaley;    // 1.0 at construction
    float offsetx, offsety;  // added after the view transform; 0.0 at construction
    int32_t screenx, screeny;            // written by each draw
    int32_t screenwidth, screenheight;   // projected half sizes, written by each draw
    float depth;                         // written by each draw
    uint32_t spare;
};
static_assert(sizeof(billboardscreen) == 44);

// The face types of facetypes.
constexpr uint8_t facesmooth = 0;  // lit at each corner with the vertex normal
constexpr uint8_t faceflat = 1;    // lit with the face normal
constexpr uint8_t facehidden = 2;  // never drawn; kept only as a billboard anchor

// Model flags from Java.
constexpr uint32_t modelpointlit = 0x10;       // point lights light it; normals recomputed at once
constexpr uint32_t modeloptionalfaces = 0x40;  // construction: optional textures go untextured

struct alignas(16) model {
    model();
    ~model() = default;  // label groups (billboard labels first), then every handle, last first
    model(const model&) = delete;
    model& operator=(const model&) = delete;

    // Construction from Java's arrays (build.cpp, labels.cpp), on an empty
    // model whose manager is set; the input was checked and the faces ordered.
    void build(const modelinput& input, const faceorder& order);
    void buildvertexlabels(const modelinput& input);
    void buildfacelabels(const modelinput& input, const faceorder& order);
    void buildbillboardlabels(const modelinput& input);

    // Derived data (normals.cpp, facecolours.cpp, bounds.cpp).
    void calculatenormals();
    uint32_t facecolour(int16_t textureid, uint16_t hsl) const;
    void calculatecolours();
    void calculatebounds();

    // Function mask and copies (functionmask.cpp, copy.cpp). A mask only
    // narrows: widening raises IllegalArgumentException.
    void setfunctionmask(uint32_t mask);
    void invalidatecolours();
    // Whether those compute the colours afresh or drop them: natives refuse
    // that while another native reads them (refusereshape).
    bool maskdropssharelight(uint32_t mask) const;
    bool invalidatingdropscolours() const;
    // Makes target a copy of source that shares every array the mask does not
    // allow to change and takes the others privately via spare's blocks.
    // source, target and spare may be one model or several. When an
    // allocation fails (the exception passes on), target is left empty.
    static void copy(model& source, model& target, model& spare, uint32_t mask, bool extrafacetypes,
                     bool preparelighting);
    // Whether a copy with this mask takes any array privately, which may
    // give the spare other blocks.
    static bool copytakesprivate(uint32_t mask);

    // Rigid transformations (transform.cpp); angles 16384 to a full turn.
    // A missing FM_ bit raises IllegalStateException before any change.
    void rotatey(int32_t angle);
    void rotateywithnormals(int32_t angle);
    void rotatex(int32_t angle);
    void rotatexwithnormals(int32_t angle);
    void rotatez(int32_t angle);
    void rotatezwithnormals(int32_t angle);
    void translate(int32_t dx, int32_t dy, int32_t dz);
    void scale(int32_t sx, int32_t sy, int32_t sz);  // 128 = unchanged
    void mirror();
    void invalidatenormals();

    // Conforming to the ground at world (x, y, z) (conform.cpp): mode 1
    // follows first's height, 2 fades that out toward miny by param (16.16),
    // 3 tilts and lifts (param: size and limit bytes), 4 hangs from second,
    // 5 stretches between the two less param. Mode 3 needs FM_CHANGE_X, Y
    // and Z, every other mode FM_CHANGE_Y (IllegalStateException before any
    // change). A footprint off a ground, flat ground at y, or a divisor of 0
    // returns quietly; otherwise the bounds are marked stale.
    void conformtoground(int32_t mode, int32_t param, const ground& first, const ground* second, int32_t x,
                         int32_t y, int32_t z);
    // Mode 3's tilt about x and z toward the heights sampled at the corners
    // of a sizex x sizez square, at most limitx and limitz (0: free), then
    // the lift to the lower diagonal's mean.
    void tilttoground(const ground& g, int32_t x, int32_t y, int32_t z, int32_t sizex, int32_t sizez,
                      int32_t limitx, int32_t limitz);

    // Surface edits (recolour.cpp).
    void recolour(int32_t oldhsl, int32_t newhsl);
    void retexture(int32_t oldtexture, int32_t newtexture);

    // Animation steps (animation.cpp): step types 0 origin, 1 translate,
    // 2 rotate, 3 scale (vertices), 5 alpha, 7 colour (faces), 8 offset,
    // 9 turn, 10 scale (billboards); any other type does nothing. Labels and
    // frame are pointer and length; a null pointer counts as none. No JNI.
    void animate(int32_t type, const int32_t* labels, int32_t labelcount, int32_t x, int32_t y, int32_t z,
                 int32_t mode, bool normals);
    // The members filtered by mask against vertexmasks/facemasks, and the
    // vertex steps carried through the frame record when one is given
    // (ArrayIndexOutOfBoundsException, nothing changed, when it is shorter
    // than framevalues(type)).
    void animateframe(int32_t type, const int32_t* labels, int32_t labelcount, int32_t x, int32_t y, int32_t z,
                      bool normals, uint32_t mask, const int32_t* frame, int32_t framelength);
    static int32_t framevalues(int32_t type) { return type == steprotate || type == stepscale ? 14 : 9; }
    // The step on every vertex, face and billboard; never turns normals.
    void transform(int32_t type, int32_t x, int32_t y, int32_t z);
    // The 4x4 row matrix (16 floats, 16-byte aligned), or its rigid inverse,
    // applied to the vertices below normalcount whose vertexmasks meet mask.
    void transformpoints(const float* matrix, uint32_t mask, bool inverse);

    // Walks every invariant of the header; for tests.
    bool isvalid() const;

    // Typed views of the arrays (null when absent).
    float4* positiondata() const { return positions.as<float4>(); }
    float4* normaldata() const { return normals.as<float4>(); }
    float4* sharednormaldata() const { return sharednormals.as<float4>(); }
    float4* facenormaldata() const { return facenormals.as<float4>(); }
    const allocatedmemory& cornerarray(int corner) const { return corner == 0 ? facea : corner == 1 ? faceb : facec; }
    uint16_t* corners(int corner) const { return cornerarray(corner).as<uint16_t>(); }
    uint32_t* facecolourdata() const { return facecolours.as<uint32_t>(); }  // three per face
    int16_t* textureiddata() const { return textureids.as<int16_t>(); }
    float* texturecoorddata(int corner) const { return texturecoords[corner].as<float>(); }  // (u, v) pairs
    uint8_t* facetypedata() const { return facetypes.as<uint8_t>(); }
    uint8_t* facealphadata() const { return facealphas.as<uint8_t>(); }
    uint16_t* fhsldata() const { return fhsl.as<uint16_t>(); }
    uint16_t* facemaskdata() const { return facemasks.as<uint16_t>(); }
    uint16_t* vertexmaskdata() const { return vertexmasks.as<uint16_t>(); }
    int32_t* triangleindexdata() const { return triangleindices.as<int32_t>(); }
    billboard* billboarddata() const { return billboards.as<billboard>(); }
    billboardscreen* billboardscreendata() const { return billboardscreens.as<billboardscreen>(); }
    int32_t billboardcount() const { return static_cast<int32_t>(billboards.count<sizeof(billboard)>()); }

    memorymanager* manager;       // holds every array; not owned; null in an empty model
    pooluse pool;                 // manager's storage record, set with manager
    uint32_t functionmask;        // FM_ bits (functionmask.h); only narrows
    uint32_t flags;               // modelpointlit, modeloptionalfaces; other bits unread
    int32_t vertexcount;          // entries of positions; transformations walk all
    int32_t normalcount;          // leading vertices that faces use: drawn, lit, bounded
    allocatedmemory positions;    // float4 {x, y, z, w} per vertex; w is no coordinate
    allocatedmemory normals;      // float4 per vertex: mean unit normal of its smooth faces, w 1
    allocatedmemory sharednormals;  // float4 per vertex, merged across models; used where w != 0
    allocatedmemory vertexmasks;  // uint16_t per vertex (Java's length)
    uint16_t texturedfacecount;   // faces 0 .. texturedfacecount - 1 are textured
    uint16_t facecount;
    allocatedmemory facea;        // uint16_t corner vertices, in this corner order
    allocatedmemory faceb;
    allocatedmemory facec;
    allocatedmemory facecolours;  // three 0x00RRGGBB per face, corners a, b, c; unlit
    allocatedmemory textureids;   // int16_t per textured face
    allocatedmemory texturecoords[3];  // corners a, b, c: (float u, float v) per textured face, texels
    allocatedmemory facetypes;    // facetype per face; absent: all smooth
    allocatedmemory facealphas;   // uint8_t per face: 0 opaque .. 255 invisible; absent: all opaque
    allocatedmemory fhsl;         // uint16_t HSL code per face, as Java gave it
    allocatedmemory facemasks;    // uint16_t per face; absent: every face matches
    allocatedmemory facenormals;  // float4 per face: unit normal of each flat face
    allocatedmemory triangleindices;  // int32_t: trianglecount triples, then extraindexcount singles
    allocatedmemory billboards;   // billboard definitions; their number is the array's length
    allocatedmemory billboardscreens;  // billboardscreen per billboard
    labelgroup vertexlabels;
    labelgroup facelabels;
    labelgroup billboardlabels;
    int32_t lightnessscale;       // face lightness in 1/128; also the grey of textured faces
    int32_t contrast;             // divisor of the sun light in the face loops
    uint8_t boundsvalid;          // 1 while the bounds below match positions
    int16_t xzradius;             // the bounds, in this order: the y pair before the x pair
    int16_t radius;
    int16_t miny, maxy;
    int16_t minx, maxx;
    int16_t minz, maxz;
    int32_t trianglecount;
    int32_t extraindexcount;
    float originx, originy, originz;  // origin of label animation steps
    uint8_t originfromlabels;     // set by a labelled origin step; cleared by framed steps
    uint8_t colourschanged;       // set by colour animation; invalidatecolours drops the colours
    uint8_t hastranslucency;      // some face can be translucent: two passes
    uint8_t hasscrollingtexture;  // some face's texture scrolls
    float4 locallightpositions[4];  // the context's point lights in model space, per draw
};
static_assert(offsetof(model, locallightpositions) % 16 == 0);

// A model in its own 16-byte-aligned heap block, destroyed and freed together.
struct modeldeleter {
    void operator()(model* m) const;
};

// Allocates and constructs an empty model; OutOfMemory when there is no memory.
model* createmodel();
// Destroys a model made by createmodel (null does nothing).
void destroymodel(model* m);

}  // namespace rastel
