/*
 * Exercises the drawing half of the render device through the OpenGL calls it records and the
 * vertex bytes it writes. An immediate primitive is opened with a type, a format and a count,
 * filled vertex by vertex, and drawn by a flush or by its end; caller arrays and buffers are
 * instead set once and drawn by range. These paths share one device, which remembers arrays and
 * bindings and skips calls that would change nothing. So the tests clear the recorder just before
 * the step they judge, and what an earlier step left bound decides which calls are expected.
 */
#include "renderTest.h"

#include <cstring>

namespace {

using RenderDrawTest = RenderTest;

/// Where the last vertex pointer pointed, to read back what was written.
const U8* sVertices = nullptr;

// Installed before the first primitive of a test, because the pointer is seen only when
// glVertexPointer is called, and that call is skipped while format and place stay the same. The
// recorder still logs a faked call.
void watchVertexPointer(GLRecorder& rec)
{
   rec.fake.VertexPointer = [](GLint, GLenum, GLsizei, const void* data) {
      sVertices = static_cast<const U8*>(data);
   };
}

TEST_F(RenderDrawTest, StridesComeFromTheFormatIndex)
{
   // The index alone picks the stride; the higher bit set below does not disturb it. Indices 0 and
   // 9 give a stride of 0.
   const U32 strides[10] = {0, 12, 16, 20, 28, 24, 32, 36, 16, 0};
   for (U32 index = 0; index < 10; ++index)
      EXPECT_EQ(getVertexStride(0x10000 | index), strides[index]) << index;
   EXPECT_EQ(getVertexStride(VertexPCNT), 36u);
   EXPECT_EQ(getVertexStride(VertexP2T), 16u);
}

TEST_F(RenderDrawTest, APrimitiveSetsUpItsArraysAndDraws)
{
   watchVertexPointer(rec);
   beginPrimitive(PrimQuads, VertexPCT, 4);
   // The pointer seen at opening is the base for the expected offsets: colour after 12 bytes of
   // position, texture coordinates at 16, a stride of 24.
   const U8* area = sVertices;
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glEnableClientState", GL_COLOR_ARRAY),
                           gl("glColorPointer", 4, GL_UNSIGNED_BYTE, 24, area + 12),
                           gl("glDisableClientState", GL_NORMAL_ARRAY),
                           gl("glEnableClientState", GL_TEXTURE_COORD_ARRAY),
                           gl("glTexCoordPointer", 2, GL_FLOAT, 24, area + 16),
                           gl("glEnableClientState", GL_VERTEX_ARRAY),
                           gl("glVertexPointer", 3, GL_FLOAT, 24, area)}));
   for (int i = 0; i < 4; ++i)
   {
      vertex3f(F32(i), 0, 0);
      color4ub(1, 2, 3, 4);
      texCoord2f(0.5f, 0.25f);
   }
   rec.clear();
   endPrimitive();
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_QUADS, 0, 4));
   EXPECT_EQ(getBoundShader(), &GraphicsShader::instance);

   // The same format at the same place needs no calls; elsewhere (frame
   // memory) the arrays are pointed again but not switched.
   rec.clear();
   beginPrimitive(PrimTriangles, VertexPCT, 3);
   EXPECT_TRUE(rec.calls.empty());
   endPrimitive();
   beginPrimitive(PrimTriangles, VertexPCT, 33);
   // 33 vertices no longer fit the static area, so colour, texture coordinates and positions are
   // each pointed once more.
   EXPECT_EQ(rec.calls.size(), 3u);
   EXPECT_FALSE(hasCallOf(rec.calls, "glEnableClientState"));
   endPrimitive();
}

TEST_F(RenderDrawTest, SmallPrimitivesUseTheStaticArea)
{
   watchVertexPointer(rec);
   // The water mark shows whether frame memory was taken. 32 vertices leave it alone, a count of
   // 33 moves the primitive there, and its end gives the memory back.
   const U32 mark = FrameAllocator::getWaterMark();
   beginPrimitive(PrimPoints, VertexP, 32);
   EXPECT_EQ(sVertices, gRenderDevice.staticVertices);
   EXPECT_EQ(FrameAllocator::getWaterMark(), mark);
   endPrimitive();

   beginPrimitive(PrimPoints, VertexP, 33);
   EXPECT_NE(sVertices, gRenderDevice.staticVertices);
   EXPECT_GT(FrameAllocator::getWaterMark(), mark);
   for (int i = 0; i < 33; ++i)
      vertex3f(F32(i), 0, 0);
   rec.clear();
   endPrimitive();
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_POINTS, 0, 33));
   EXPECT_EQ(FrameAllocator::getWaterMark(), mark);
}

TEST_F(RenderDrawTest, NothingWrittenDrawsNothing)
{
   AssertCounter asserts;
   beginPrimitive(PrimLines, VertexPC, 2);
   rec.clear();
   endPrimitive();
   EXPECT_TRUE(rec.calls.empty());
   // An end without a draw still has to close the primitive; a capacity and pointer left behind
   // would let the writes below land in old memory.
   EXPECT_EQ(gRenderDevice.prim.capacity, 0u);
   EXPECT_EQ(gRenderDevice.prim.vertices, nullptr);

   // With the primitive closed, writes go nowhere.
   vertex3f(1, 2, 3);
   flushPrimitive();
   endPrimitive();
   EXPECT_TRUE(rec.calls.empty());
   EXPECT_EQ(asserts.warnings, 1);
}

TEST_F(RenderDrawTest, ColoursAreStoredAsBytes)
{
   watchVertexPointer(rec);
   beginPrimitive(PrimPoints, VertexPC, 4);
   const float nan = std::nanf("");
   const struct
   {
      F32 r, g, b, a;
      U8 bytes[4];
   } cases[] = {
      {0.5f, 1.0f, 0.0f, 0.999f, {127, 255, 0, 254}},
      {-0.5f, 2.0f, nan, 1e9f, {0, 255, 0, 255}},
      {0.002f, 0.004f, 0.996f, 0.9999f, {0, 1, 253, 254}},
   };
   // Values are clamped to 0 through 1, scaled by 255 and cut, not rounded: 0.999 gives 254.7 and
   // is stored as 254, 0.004 gives 1.02 and is stored as 1. Not a number becomes 0. Each colour
   // goes to the vertex started just before it.
   for (const auto& c : cases)
   {
      vertex3f(0, 0, 0);
      color4f(c.r, c.g, c.b, c.a);
   }
   vertex3f(0, 0, 0);
   color4ub(9, 8, 7, 6);
   // Each vertex takes 16 bytes with its colour at 12, so the green of vertex 1 is byte 29.
   for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k)
         EXPECT_EQ(sVertices[i * 16 + 12 + k], cases[i].bytes[k]) << i << "," << k;
   EXPECT_EQ(memcmp(sVertices + 3 * 16 + 12, "\x09\x08\x07\x06", 4), 0);
   endPrimitive();
}

TEST_F(RenderDrawTest, WritesBeyondTheDeclaredVerticesAreDropped)
{
   AssertCounter asserts;
   watchVertexPointer(rec);
   beginPrimitive(PrimLines, VertexP, 2);
   // Counting from 1 makes every written x differ from the 0 expected past the second vertex, so a
   // third write that got through would show.
   for (int i = 0; i < 5; ++i)
      vertex3f(F32(i + 1), 0, 0);
   EXPECT_EQ(asserts.warnings, 1);  // once per primitive
   rec.clear();
   endPrimitive();
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_LINES, 0, 2));
   F32 x[3];
   memcpy(&x[0], sVertices, 4);
   memcpy(&x[1], sVertices + 12, 4);
   memcpy(&x[2], sVertices + 24, 4);  // the static area past the declared two
   EXPECT_EQ(x[0], 1.0f);
   EXPECT_EQ(x[1], 2.0f);
   EXPECT_EQ(x[2], 0.0f);

   // A count whose bytes do not fit in 32 bits gives no room at all.
   beginPrimitive(PrimPoints, VertexPCNT, 0x10000000);
   // The size would be 0x10000000 * 36 = 0x240000000, which cut to 32 bits is still 0x40000000 and
   // looks like room. The first vertex must be refused already, and as this is a new primitive it
   // warns again.
   vertex3f(0, 0, 0);
   EXPECT_EQ(asserts.warnings, 2);
   endPrimitive();
}

TEST_F(RenderDrawTest, FlushDrawsAndKeepsThePrimitiveOpen)
{
   beginPrimitive(PrimTriangles, VertexP, 3);
   for (int i = 0; i < 3; ++i)
      vertex3f(0, 0, 0);
   rec.clear();
   flushPrimitive();
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_TRIANGLES, 0, 3));
   // The flush starts the vertices over, so the primitive takes new ones without being opened
   // again.
   for (int i = 0; i < 3; ++i)
      vertex3f(1, 1, 1);
   rec.clear();
   flushPrimitive();
   flushPrimitive();  // nothing written since
   EXPECT_EQ(rec.count("glDrawArrays"), 1u);
   endPrimitive();
   EXPECT_EQ(rec.count("glDrawArrays"), 1u);
}

TEST_F(RenderDrawTest, UnknownPrimitiveTypesDrawNothing)
{
   beginPrimitive(9, VertexP, 1);
   vertex3f(0, 0, 0);
   rec.clear();
   endPrimitive();
   EXPECT_TRUE(rec.calls.empty());

   beginPrimitive(0, VertexP, 1);  // type 0 draws points
   vertex3f(0, 0, 0);
   endPrimitive();
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_POINTS, 0, 1));
}

TEST_F(RenderDrawTest, AfterAResetEveryUnusedArrayIsSwitchedOff)
{
   // The first round brings the arrays to a known state, so the reset is the only reason for the
   // calls counted after it.
   beginPrimitive(PrimPoints, VertexP, 1);
   endPrimitive();
   rec.clear();
   beginPrimitive(PrimPoints, VertexP, 1);  // known arrays at the same place: no calls
   EXPECT_TRUE(rec.calls.empty());
   endPrimitive();

   resetRenderDevice(PrepareAll);
   rec.clear();
   beginPrimitive(PrimPoints, VertexP, 1);
   ASSERT_EQ(rec.calls.size(), 7u);
   // The buffer bindings are unknown too, so both targets are cleared.
   EXPECT_EQ(rec.calls[0], gl("glBindBufferARB", GL_ARRAY_BUFFER_ARB, 0));
   EXPECT_EQ(rec.calls[1], gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 0));
   EXPECT_EQ(rec.calls[2], gl("glDisableClientState", GL_COLOR_ARRAY));
   EXPECT_EQ(rec.calls[3], gl("glDisableClientState", GL_NORMAL_ARRAY));
   EXPECT_EQ(rec.calls[4], gl("glDisableClientState", GL_TEXTURE_COORD_ARRAY));
   EXPECT_EQ(rec.calls[5], gl("glEnableClientState", GL_VERTEX_ARRAY));
   endPrimitive();
}

TEST_F(RenderDrawTest, CallerArraysDrawIndexed)
{
   const F32 vertices[4 * 4] = {};
   const U16 indices[6] = {0, 1, 2, 2, 3, 0};
   // With no shader bound at the start, the checks below can tell whether a draw got as far as
   // binding one.
   unbindShader();
   setUserVertexArrays(VertexP, vertices, 4, 16);
   EXPECT_TRUE(contains(rec.calls, gl("glVertexPointer", 3, GL_FLOAT, 16, vertices)));
   rec.clear();

   // A count of zero, missing indices and an unknown index type are each turned away before shader
   // or arrays are touched.
   drawIndexedUserArrays(PrimTriangles, Index16, indices, 0, 0);
   drawIndexedUserArrays(PrimTriangles, Index16, nullptr, 0, 3);
   drawIndexedUserArrays(PrimTriangles, 3, indices, 0, 3);
   EXPECT_TRUE(rec.calls.empty());
   EXPECT_EQ(getBoundShader(), nullptr);  // nothing drawn, nothing bound

   drawIndexedUserArrays(PrimTriangles, Index16, indices, 3, 3);
   EXPECT_EQ(rec.calls.back(), gl("glDrawElements", GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, indices + 3));
   EXPECT_EQ(getBoundShader(), &GraphicsShader::instance);
   const U32 indices32[3] = {0, 1, 2};
   drawIndexedUserArrays(PrimTriangleFan, Index32, indices32, 1, 2);
   EXPECT_EQ(rec.calls.back(), gl("glDrawElements", GL_TRIANGLE_FAN, 2, GL_UNSIGNED_INT, indices32 + 1));
   // Drops the device's pointer to the local vertex array before the array goes out of scope.
   resetVertexSource();
   EXPECT_EQ(gRenderDevice.userData, nullptr);
}

TEST_F(RenderDrawTest, VertexBuffersBindOnceAndDraw)
{
   unbindShader();
   drawVertexBuffer(PrimTriangles, 0, 3);  // no buffer
   EXPECT_TRUE(rec.calls.empty());
   EXPECT_EQ(getBoundShader(), nullptr);

   const U32 object = createVertexBuffer(VertexPCNT, 8, false);
   const U32 memory = createVertexBuffer(VertexPC, 6, true);
   // The low 20 bits of a handle are its slot. The last argument of the two creations above
   // decides between a buffer object, false, and plain memory, true.
   const GLuint objectName = gRenderDevice.slots[object & 0xfffff].glBuffer;
   rec.clear();
   bindVertexBuffer(object);
   // The bind must come before the pointers, since OpenGL reads a pointer as an offset into
   // whatever array buffer is bound at that moment. The texture coordinates start at 12 + 4 + 12 =
   // 28.
   EXPECT_EQ(rec.calls.front(), gl("glBindBufferARB", GL_ARRAY_BUFFER_ARB, objectName));
   EXPECT_TRUE(contains(rec.calls, gl("glVertexPointer", 3, GL_FLOAT, 36, nullptr)));
   EXPECT_TRUE(contains(rec.calls, gl("glTexCoordPointer", 2, GL_FLOAT, 36, (void*)28)));
   rec.clear();
   bindVertexBuffer(object);  // current already: free
   EXPECT_TRUE(rec.calls.empty());

   drawVertexBuffer(PrimTriangles, 2, 6);
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_TRIANGLES, 2, 6));
   AssertCounter asserts;
   rec.clear();
   drawVertexBuffer(PrimTriangles, 3, 6);  // past the eight vertices
   EXPECT_TRUE(rec.calls.empty());
   EXPECT_EQ(asserts.warnings, 1);

   bindVertexBuffer(memory);
   // Data in plain memory needs buffer 0 bound, or its addresses would be taken as offsets.
   EXPECT_EQ(rec.calls.front(), gl("glBindBufferARB", GL_ARRAY_BUFFER_ARB, 0));
   EXPECT_TRUE(contains(rec.calls, gl("glVertexPointer", 3, GL_FLOAT, 16, getBufferData(memory))));

   // Indices from memory and from a buffer object.
   const U32 memoryIndices = createIndexBuffer(Index16, 6, true);
   const U32 objectIndices = createIndexBuffer(Index32, 6, false);
   const GLuint indexName = gRenderDevice.slots[objectIndices & 0xfffff].glBuffer;
   bindIndexBuffer(memoryIndices);
   rec.clear();
   drawVertexBuffer(PrimTriangleStrip, 2, 4);
   // Two 16-bit indices are skipped, 4 bytes; the 32-bit draw below skips three, 12 bytes, given
   // as an offset because those indices are in a buffer object.
   EXPECT_EQ(rec.calls.back(), gl("glDrawElements", GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_SHORT,
                                  static_cast<U8*>(gRenderDevice.slots[memoryIndices & 0xfffff].data) + 4));
   bindIndexBuffer(objectIndices);
   EXPECT_TRUE(contains(rec.calls, gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, indexName)));
   rec.clear();
   drawVertexBuffer(PrimTriangles, 3, 3);
   EXPECT_EQ(rec.calls.back(), gl("glDrawElements", GL_TRIANGLES, 3, GL_UNSIGNED_INT, (void*)12));
   drawVertexBuffer(PrimTriangles, 4, 3);  // past the six indices
   EXPECT_EQ(rec.count("glDrawElements"), 1u);

   // Making another buffer object gives the element target back to the
   // current index buffer, so the next indexed draw still reads it.
   const U32 more = createIndexBuffer(Index16, 3, false);
   EXPECT_EQ(rec.calls.back(), gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, indexName));

   unbindVertexBuffer();
   rec.clear();
   drawVertexBuffer(PrimTriangles, 0, 3);
   EXPECT_TRUE(rec.calls.empty());
   for (U32 h : {object, memory, memoryIndices, objectIndices, more})
      releaseResource(h);
}

TEST_F(RenderDrawTest, ReleasingTheCurrentBufferEndsItsBinding)
{
   const U32 vertices = createVertexBuffer(VertexP, 3, true);
   const U32 indices = createIndexBuffer(Index16, 3, false);
   bindVertexBuffer(vertices);
   bindIndexBuffer(indices);
   releaseResource(indices);
   EXPECT_EQ(gRenderDevice.boundElementBuffer, 0u);  // deleting it unbound it
   rec.clear();
   drawVertexBuffer(PrimTriangles, 0, 3);
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_TRIANGLES, 0, 3));  // no index buffer now

   releaseResource(vertices);
   // The new buffer may get the slot just freed, and it still must not count as current until
   // bindVertexBuffer is called for it.
   const U32 reused = createVertexBuffer(VertexP, 3, true);
   rec.clear();
   drawVertexBuffer(PrimTriangles, 0, 3);
   EXPECT_TRUE(rec.calls.empty());
   bindVertexBuffer(reused);  // bound afresh
   drawVertexBuffer(PrimTriangles, 0, 3);
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_TRIANGLES, 0, 3));
   releaseResource(reused);

   // Deleting a buffer object unbinds it from the arrays that pointed into
   // it, so a new buffer under the same OpenGL name points them again.
   const U32 object = createVertexBuffer(VertexP, 3, false);
   const GLuint name = gRenderDevice.slots[object & 0xfffff].glBuffer;
   bindVertexBuffer(object);
   releaseResource(object);
   // Makes the recorder hand out the deleted name again. Stride, offset and name then match the
   // old pointers, so a device that had not forgotten them would skip the calls.
   rec.nextName = name;
   const U32 again = createVertexBuffer(VertexP, 3, false);
   ASSERT_EQ(gRenderDevice.slots[again & 0xfffff].glBuffer, name);
   rec.clear();
   bindVertexBuffer(again);
   EXPECT_TRUE(contains(rec.calls, gl("glVertexPointer", 3, GL_FLOAT, 12, nullptr)));
   releaseResource(again);
}

TEST_F(RenderDrawTest, ImmediateDrawsEndTheBufferBinding)
{
   const U32 vertices = createVertexBuffer(VertexPC, 4, false);
   const U32 indices = createIndexBuffer(Index16, 6, false);
   bindVertexBuffer(vertices);
   bindIndexBuffer(indices);
   rec.clear();
   beginPrimitive(PrimPoints, VertexPC, 1);
   EXPECT_EQ(rec.calls[0], gl("glBindBufferARB", GL_ARRAY_BUFFER_ARB, 0));
   EXPECT_EQ(rec.calls[1], gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 0));
   endPrimitive();
   rec.clear();
   // The primitive ended the buffer binding and its end did not bring it back, so a caller has to
   // bind again before drawing from a buffer.
   drawVertexBuffer(PrimTriangles, 0, 3);
   EXPECT_TRUE(rec.calls.empty());
   bindVertexBuffer(vertices);
   EXPECT_FALSE(rec.calls.empty());
   releaseResource(vertices);
   releaseResource(indices);
}

TEST_F(RenderDrawTest, DebugBoxesHaveSixFaces)
{
   watchVertexPointer(rec);
   drawDebugBox(Point3F(-1, -2, -3), Point3F(1, 2, 3), 1.0f, 0.5f, 0.0f, 1.0f);
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_QUADS, 0, 24));
   const Point3F corners[8] = {{-1, -2, -3}, {-1, -2, 3}, {-1, 2, 3}, {-1, 2, -3},
                               {1, -2, -3},  {1, -2, 3},  {1, 2, 3},  {1, 2, -3}};
   // Each row lists the corners of one side, with its normal in the same row below: row 0 uses
   // corners 0 to 3, where x is -1, and row 1 those where y is 2.
   const int faces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4},
                            {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3}};
   const Point3F normals[6] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
   for (int f = 0; f < 6; ++f)
      for (int k = 0; k < 4; ++k)
      {
         SCOPED_TRACE(f * 4 + k);
         // A vertex is 28 bytes: position at 0, colour at 12, normal at 16. Face 1, vertex 2 is
         // the seventh, at byte 168, and holds corner 6.
         const U8* v = sVertices + (f * 4 + k) * 28;
         Point3F position, normal;
         memcpy(&position, v, 12);
         memcpy(&normal, v + 16, 12);
         EXPECT_EQ(position, corners[faces[f][k]]);
         EXPECT_EQ(memcmp(v + 12, "\xff\x7f\x00\xff", 4), 0);
         EXPECT_EQ(normal, normals[f]);
      }
}

TEST_F(RenderDrawTest, DebugSpheresAndCylindersDrawWireFrames)
{
   // Static because the fakes capture nothing. Only a load in modelview mode is kept, so the last
   // one tells where the shape was drawn.
   static MatrixF sModelview;
   static GLenum sMode;
   rec.fake.MatrixMode = [](GLenum mode) { sMode = mode; };
   rec.fake.LoadTransposeMatrixf = [](const GLfloat* m) {
      if (sMode == GL_MODELVIEW)
         memcpy(sModelview.m, m, 64);
   };
   const U32 serial = getMatrixSerial(MatrixWorld);
   drawDebugSphere(Point3F(1, 2, 3), 0.5f, 0, 1, 0, 1);
   EXPECT_EQ(sModelview.getPosition(), Point3F(1, 2, 3));
   EXPECT_EQ(getMatrixDepth(MatrixWorld), 1);
   EXPECT_EQ(getMatrixSerial(MatrixWorld), serial + 2);
   // Counted from the end, so the state calls before the drawing do not matter. The quadric's
   // address is the first argument, so only the tail of those calls is compared.
   const size_t n = rec.calls.size();
   ASSERT_GE(n, 4u);
   EXPECT_EQ(rec.calls[n - 4], gl("glColor4f", 0.0f, 1.0f, 0.0f, 1.0f));
   EXPECT_TRUE(rec.calls[n - 3].starts_with("gluQuadricDrawStyle("));
   EXPECT_TRUE(rec.calls[n - 3].ends_with(", " + std::to_string(GLU_LINE) + ")"));
   EXPECT_TRUE(rec.calls[n - 1].ends_with(", 0.5, 12, 8)"));
   EXPECT_EQ(rec.count("gluNewQuadric"), 1u);

   setFillMode(1);
   rec.clear();
   drawDebugSphere(Point3F(), 1, 1, 1, 1, 1);
   EXPECT_EQ(rec.count("gluNewQuadric"), 0u);  // kept from the first
   EXPECT_TRUE(rec.callsOf("gluQuadricDrawStyle")[0].ends_with(", " + std::to_string(GLU_FILL) + ")"));

   rec.clear();
   drawDebugCylinder(Point3F(0, 0, 1), 0.25f, 2.0f, 1, 1, 1, 1);
   EXPECT_EQ(rec.count("gluNewQuadric"), 1u);  // its own quadric
   EXPECT_TRUE(rec.calls.back().starts_with("gluCylinder("));
   EXPECT_TRUE(rec.calls.back().ends_with(", 0.25, 0.25, 2, 12, 4)"));
}

}  // namespace
