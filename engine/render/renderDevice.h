#pragma once
// The render device: the one object through which every pixel reaches
// OpenGL.  It is a static object built before main (getRenderDevice) and
// every operation is a free function acting on it.  Main thread only.
//
// Render state.  Code never sets blending, depth, stencil, culling or
// texture-unit state on OpenGL: it sets fields of the current render-state
// record, and the change is carried to OpenGL lazily, just before the next
// draw, by the bound shader (render/shader.h).  A setter returns the value
// the field held before the call (also when the new value is refused); it
// stores the value and marks the field's dirty group only when the value lies
// in the field's range and differs from the stored one, so redundant changes
// cost a compare and no OpenGL call.  A stack of eight records lets drawing
// code push, change and pop; a pop marks every group dirty.
//
// Matrices.  Projection (0), view (1), world (2) and texture (3) are stacks
// of row-major matrices (MatrixF: points are column vectors, translation in
// elements 3, 7, 11).  Every change of a top matrix bumps the stack's serial
// and sets its changed flag; the draw preparation turns the flags into
// pending bits and the shader loads what changed.  Indices 4 to 11 and above
// 13 name no stack: operations on them do nothing and getters give null, 0
// or -1.  12 is view x world and 13 projection x view x world, computed on
// request.  The viewport (window pixels, y downward from the top) is pushed
// and popped with the projection stack.
//
// Resources.  Textures, vertex buffers and index buffers live behind 32-bit
// handles: bits 0-19 a slot index, bits 20-31 a 12-bit serial that wraps.  A
// handle kept after its resource was released is stale once the slot is
// reused.  0 is never a handle; every operation validates its handle in
// constant time and treats a zero, stale, out-of-range or wrong-typed one as
// its documented failure.
//
// Drawing.  Three vertex sources: the immediate writer (beginPrimitive,
// attribute writers, endPrimitive), caller arrays and the vertex and index
// buffers.  All describe their vertices with one vertex format word and draw
// after the preparation sequence: fold matrix changes, fold render state,
// bind the graphics shader.  No writer ever writes past what was declared: a
// write beyond it is dropped and reported once with a Warning assertion.

#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mRect.h"
#include "platformSDL/loadingAdjunct.h"

class RenderDevice;

/// The one render device.
RenderDevice& getRenderDevice();

// --- render state --------------------------------------------------------------

/// The dirty groups and matrix changes, as bits of pendingApplyFlags.
enum PendingApplyBits : U32
{
   PendingColor = 0x1,        ///< colour and alpha writes, alpha test
   PendingDepth = 0x2,        ///< depth writes, depth mode, polygon offset
   PendingStencil = 0x4,      ///< stencil mode and bit
   PendingScissor = 0x8,      ///< scissor enable and rectangle
   PendingRaster = 0x10,      ///< fill and cull modes
   PendingLine = 0x20,        ///< line flag and width, point size
   PendingBlend = 0x40,       ///< blend mode
   PendingTexture = 0x80,     ///< combine mode, textures, constant colour, user pointer
   PendingProjection = 0x100, ///< projection matrix or viewport
   PendingModelview = 0x200,  ///< view or world matrix
   PendingTextureMatrix = 0x400,
   PendingAll = 0x7ff,
};

/// What the bound shader still has to carry to OpenGL; shaders read and
/// clear it bit by bit.
extern U32 pendingApplyFlags;

// Each setter returns the previous value.  Ranges: colour, alpha and depth
// writes, scissor enable and line flag 0-1; alpha test 0 off, 1 alpha > 0,
// 2 alpha > 0.5; depth mode 0 test off, 1 always, 2 never, 3 less, 4 less or
// equal, 5 greater, 6 greater or equal, 7 equal, 8 not equal; polygon offset
// 0 off, 1 (-1, -1), 2 (-4, 0); stencil mode 0 off, 1 write the bit wherever
// drawn, 2 draw only where the bit is set; fill mode 0 points, 1 lines,
// 2 filled; cull mode 0 none, 1 front, 2 back; blend mode 0 off, 1 alpha,
// 2 additive, 3 reverse-subtract, 4 multiply; combine mode 0 constant colour
// only, 1 texture x constant colour, 2 texturing off, 3 replace, 4 modulate
// (5 is stored and applies nothing).
S32 setColorWrite(S32 on);
S32 setAlphaWrite(S32 on);
S32 setAlphaTest(S32 mode);
S32 setDepthWrite(S32 on);
S32 setDepthFunc(S32 mode);
S32 setPolygonOffsetMode(S32 mode);
S32 setStencilMode(S32 mode);
/// Always stores and always marks the stencil group.
S32 setStencilBit(S32 bit);
S32 setScissorEnable(S32 on);
/// Window pixels, y downward.  Always stores and always marks the scissor group.
RectF setScissorRect(const RectF& rect);
S32 setFillMode(S32 mode);
S32 setCullMode(S32 mode);
/// Stored and pushed with the state; applied by nothing.
S32 setLineFlag(S32 on);
/// Stored when above 0 and different; 0, negatives and NaN are refused.
F32 setLineWidth(F32 width);
F32 setPointSize(F32 size);
S32 setBlendMode(S32 mode);
S32 setTextureCombineMode(S32 mode);
/// Stages 0 and 1 (only 0 is applied); a higher stage stores nothing and gives 0.
U32 setTexture(U32 handle, U32 stage);
/// Always stores and always marks the texture group.
ColorF setTextureEnvColor(const ColorF& color);
/// An opaque word for the caller; always stores and always marks the texture group.
void* setUserPointer(void* pointer);

S32 getColorWrite();
S32 getAlphaWrite();
S32 getAlphaTest();
S32 getDepthWrite();
S32 getDepthFunc();
S32 getPolygonOffsetMode();
S32 getStencilMode();
S32 getStencilBit();
S32 getScissorEnable();
RectF getScissorRect();
S32 getFillMode();
S32 getCullMode();
S32 getLineFlag();
F32 getLineWidth();
F32 getPointSize();
S32 getBlendMode();
S32 getTextureCombineMode();
/// 0 for a stage above 1.
U32 getTexture(U32 stage);
ColorF getTextureEnvColor();
void* getUserPointer();

/// Copies the current record onto the next; a ninth push is ignored.
void pushRenderState();
/// Returns to the record below and marks every group; at depth 1 nothing.
void popRenderState();
/// Moves the dirty groups into pendingApplyFlags (not while state tracking
/// is suspended).
void foldRenderState();
/// Moves the matrix stacks' changed flags into pendingApplyFlags.
void foldMatrixChanges();

enum PrepareDrawFlags : U32
{
   PrepareState = 1,
   PrepareMatrices = 2,
   PrepareAll = 255,
};
/// The preparation every draw runs: the folds the flags ask for, then the
/// graphics shader is bound unless state tracking is suspended.
void prepareDraw(U32 flags);
/// Marks every group dirty; the record is unchanged.
void invalidateRenderState();
/// Marks every matrix stack changed.
void invalidateMatrices();
/// After something else used OpenGL: flags with PrepareMatrices invalidate
/// the matrices, with PrepareState the render state; the client arrays and
/// the buffer bindings become unknown, so the next of each is issued.
void resetRenderDevice(U32 flags);
/// While suspended (1 state, 2 matrices), the device's draws neither fold
/// nor bind the graphics shader: mesh code binds its own shaders.
void suspendStateTracking(U32 flags);
void resumeStateTracking(U32 flags);

// --- matrices, viewport, projections ---------------------------------------------

enum MatrixStackIndex : U32
{
   MatrixProjection = 0,
   MatrixView = 1,
   MatrixWorld = 2,
   MatrixTexture = 3,
   MatrixModelview = 12,  ///< view x world
   MatrixFull = 13,       ///< projection x view x world
};

/// A copy of the top moves up; not a change.  The projection push also
/// pushes the viewport.
void pushMatrix(U32 stack);
void popMatrix(U32 stack);
void loadIdentityMatrix(U32 stack);
/// A null matrix does nothing.
void setMatrix(U32 stack, const MatrixF* matrix);
/// top = top x m (m applied to points first); a null m does nothing.
void multMatrix(U32 stack, const MatrixF* m);
void translateMatrix(U32 stack, F32 x, F32 y, F32 z);
void scaleMatrix(U32 stack, F32 x, F32 y, F32 z);
void rotateMatrix(U32 stack, F32 degrees, F32 axisX, F32 axisY, F32 axisZ);
/// The top of a stack, or the product 12 or 13 computed now into a static
/// result; null for other indices.
const MatrixF* getMatrixPtr(U32 stack);
/// Copies getMatrixPtr's matrix; nothing for a null out or another index.
void getMatrix(U32 stack, MatrixF* out);
/// -1 for an index that names no stack.
S32 getMatrixDepth(U32 stack);
/// Changes whenever the matrix changes: 12 sums the view and world serials,
/// 13 adds the projection's; 0 for other indices.
U32 getMatrixSerial(U32 stack);

/// Window pixels, y downward from the window's top.
void setViewportRect(const RectF& rect);
RectF getViewportRect();
void getViewportRect(F32* x, F32* y, F32* w, F32* h);
/// The window pixels OpenGL's viewport covers for a viewport rectangle (in
/// window pixels, y down): the corner's x and y counted up from the window's
/// bottom, and the size, each truncated.  Whoever reads the drawn viewport
/// back reads these.
RectI toViewportPixels(const RectF& rect);

/// glOrtho's and glFrustum's matrices into the projection stack.
void loadOrthoProjection(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist);
void loadFrustumProjection(F32 left, F32 right, F32 bottom, F32 top, F32 nearDist, F32 farDist);

/// The window position of a point (y downward) and its depth 0..1; false,
/// with out unchanged, for a point on the camera plane or a null argument.
bool projectPoint(const Point3F& point, const MatrixF* world, const MatrixF* view,
                  const MatrixF* projection, const RectF& viewport, Point3F* out);
/// The world point at a window position (y downward) and depth 0..1; false,
/// with out unchanged, for a singular product, a point at infinity or a null
/// argument.
bool unprojectPoint(F32 x, F32 y, F32 depth, const MatrixF* world, const MatrixF* view,
                    const MatrixF* projection, const RectF& viewport, Point3F* out);

// --- frames ---------------------------------------------------------------------

void beginFrame();
/// Leaves the frame and flushes OpenGL.
void endFrame();
U32 getFrameCounter();
void flushGL();
void finishGL();

enum ClearFlags : U32
{
   ClearColorBuffer = 1,
   ClearDepthBuffer = 2,
   ClearStencilBuffer = 4,
};
/// Clears the whole window (the scissor test is off for the clear).
void clearBuffers(U32 flags, F32 red, F32 green, F32 blue, F32 alpha);
/// The first of n stencil bits for this frame's use; when they do not fit,
/// the stencil buffer is cleared and the bits start again at 0.
U32 allocStencilBits(U32 n);
void resetStencilBits();
/// Reads a rectangle of the back buffer as RGBA bytes, top row first, alpha
/// 0xFF (the middle row of an odd height keeps the alpha read).  Gives
/// w x h x 4, or 0 (nothing read) for a null out or a size below 1.
U32 readFrameBuffer(S32 x, S32 y, S32 w, S32 h, void* out);

/// The two texture-coordinate planes s = a x + b y + c z + d.
void setTexGenPlaneS(F32 a, F32 b, F32 c, F32 d);
void setTexGenPlaneT(F32 a, F32 b, F32 c, F32 d);
Point2F evalTexGenPlanes(F32 x, F32 y, F32 z);

// --- resources ------------------------------------------------------------------

/// Texture formats (bits 0-15 of a texture's format word).
enum TextureFormat : U32
{
   TexFormatNone = 0,
   TexFormatRGB = 1,
   TexFormatRGBA = 2,
   TexFormatAlpha = 3,
   TexFormatLuminance = 4,
   TexFormatBGR = 5,
   TexFormatBGRA = 6,
   TexFormatDXT1 = 7,  ///< S3TC DXT1 with alpha, 8 bytes per 4 x 4 block
   TexFormatDXT5 = 8,  ///< S3TC DXT5, 16 bytes per 4 x 4 block
   TexFormatCubeMap = 0x10000,  ///< flag: six faces
};

/// Sampler parameters (shared with the texture manager) and their values.
enum TextureParam : U32
{
   TexParamWrap = 0xf4950f6c,        ///< 1 repeat, 2 clamp to edge
   TexParamFilter = 0xd38ff876,      ///< 3 nearest, 4 and 5 linear, 6 linear without mips
   TexParamMipMode = 0xa7db9386,     ///< 7 mip levels sampled, 8 not
   TexParamAnisotropy = 0xae1b706b,  ///< 1 to 8
};

/// Index types of index buffers and indexed draws.
enum IndexType : U32
{
   Index16 = 1,
   Index32 = 2,
};

/// 0 when the table is full (16,383 usable slots).
U32 createTexture(U32 format, U32 width, U32 height, U32 faces, U32 mipLevels);
/// inMemory: the vertices live in a memory block (rewritten every frame),
/// else in a buffer object.
U32 createVertexBuffer(U32 format, U32 count, bool inMemory);
U32 createIndexBuffer(U32 indexType, U32 count, bool inMemory);
/// Opens a resource for writing; gives the handle, or 0 when refused (a
/// vertex or index buffer bound during the current frame).
U32 lockResource(U32 handle);
/// 0, or -1 for an invalid handle.
S32 unlockResource(U32 handle);
/// Appends count elements of a locked buffer from source; a write beyond
/// the buffer or into an unlocked one is dropped with a warning.  Gives 0.
S32 writeBufferData(const void* source, U32 count, U32 handle);
/// The memory of a vertex buffer (null for anything else).
void* getBufferData(U32 handle);
/// Uploads one level of one face; gives byteSize, or 0 when refused (not a
/// texture, a face or level outside the texture, or too few bytes).
U32 uploadTexture(const void* pixels, U32 byteSize, U32 face, U32 level, U32 handle);
/// Wrap, filter or mip mode; applied at the next bind.  Gives 0.
S32 setTextureParam(U32 handle, U32 param, U8 value);
/// Anisotropy, clamped to 1..8 (NaN gives 1); applied at the next bind.  Gives 0.
S32 setTextureParamFloat(U32 handle, U32 param, F32 value);
/// Binds a texture with its sampler settings on the active unit; anything
/// but a texture turns 2-D texturing off.
void bindTexture(U32 handle);
/// 0 for anything but a texture.
U32 getTextureGLName(U32 handle);
/// The sizes OpenGL gets (powers of two) and the texture's own.
bool getTextureSizes(U32 handle, U32* glWidth, U32* glHeight, U32* width, U32* height);
/// Turns a texture into a copy of the window's back buffer.  Gives 0.
S32 captureFrameBuffer(U32 handle);
void releaseResource(U32 handle);
/// The texture manager's view of the device's textures (dgl/textureManager.h).
class TextureDevice* getRenderTextureDevice();

// --- vertex formats and draws ---------------------------------------------------

/// Vertex format words: bits 0-15 pick the stride, the flags the layout
/// (position, then colour, normal, texture coordinate when present).
enum VertexFormat : U32
{
   VertexPositionFlag = 0x10000,
   VertexColorFlag = 0x20000,     ///< 4 bytes: red, green, blue, alpha
   VertexNormalFlag = 0x40000,    ///< 3 floats
   VertexTexCoordFlag = 0x80000,  ///< 2 floats
   VertexPosition3Flag = 0x100000,
   VertexPosition2Flag = 0x200000,

   VertexP = 0x110001,
   VertexPC = 0x130002,
   VertexPT = 0x190003,
   VertexPCN = 0x170004,
   VertexPCT = 0x1b0005,
   VertexPCNT = 0x1f0007,
   VertexP2T = 0x290008,
};

/// The stride of a format word (0 for a format index above 8).
U32 getVertexStride(U32 format);

enum PrimitiveType : U32
{
   PrimPoints = 1,
   PrimLines = 2,
   PrimLineStrip = 3,
   PrimTriangles = 4,
   PrimTriangleStrip = 5,
   PrimTriangleFan = 6,
   PrimQuads = 7,
};

/// Opens an immediate primitive of up to count vertices (32 or fewer use a
/// static area, more take frame memory until endPrimitive).
void beginPrimitive(U32 type, U32 format, U32 count);
void vertex3f(F32 x, F32 y, F32 z);
/// Each value x 255, truncated.
void color4f(F32 r, F32 g, F32 b, F32 a);
void color4ub(U8 r, U8 g, U8 b, U8 a);
void normal3f(F32 x, F32 y, F32 z);
void texCoord2f(F32 s, F32 t);
/// Draws what was written and keeps the primitive open for more.
void flushPrimitive();
/// Draws what was written and closes the primitive.
void endPrimitive();

/// Caller-owned vertex arrays for drawIndexedUserArrays.
void setUserVertexArrays(U32 format, const void* data, U32 count, U32 stride);
/// Nothing for count 0, a null index list or an unknown index type.
void drawIndexedUserArrays(U32 type, U32 indexType, const void* indices, U32 first, U32 count);
void resetVertexSource();

/// An invalid handle binds none.  Binding the current buffer again is free.
void bindVertexBuffer(U32 handle);
void bindIndexBuffer(U32 handle);
void unbindVertexBuffer();
void setVertexSourceBuffer();
/// Draws from the current vertex buffer, through the current index buffer
/// when there is one; nothing without a vertex buffer or for a range beyond
/// the buffer.
void drawVertexBuffer(U32 type, U32 first, U32 count);

// --- debug shapes (in the world stack) ----------------------------------------

void drawDebugBox(const Point3F& minCorner, const Point3F& maxCorner, F32 r, F32 g, F32 b, F32 a);
/// One textured square facing the camera, centred on the position, of the
/// edge length and turned by rotation degrees in the view plane; drawn with
/// the current state (texture coordinates 0 to 1, white).
void drawBillboard(const Point3F& position, F32 edge, F32 rotation);
/// Wire frame whatever the fill mode.
void drawDebugSphere(const Point3F& centre, F32 radius, F32 r, F32 g, F32 b, F32 a);
void drawDebugCylinder(const Point3F& baseCentre, F32 radius, F32 height, F32 r, F32 g, F32 b,
                       F32 a);

// --- the GL-context lock ----------------------------------------------------------
// Every operation that creates, maps, unmaps, uploads into or deletes an
// OpenGL object runs between lockGLContext and unlockGLContext, so that it
// takes turns with the loading screen's thread while that shares the
// context; frame-buffer captures are refused while the loading screen's
// thread exists (platformSDL/loadingAdjunct.h).
