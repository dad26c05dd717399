// What each form of the toon shader gives OpenGL: the program form's cached
// uploads, the fixed-function form's passes, and its dot3 texture.
#include "toonTest.h"

#include "core/fileStream.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

using Slot = std::pair<GLenum, GLuint>;
using Values = std::array<F32, 4>;

/// The program slots as OpenGL last got them.
std::map<Slot, Values>& slots()
{
   // A function-local static lives for the whole test process, so SetUp has to empty it. Reading
   // with operator[] inserts four zeros for a slot that was never uploaded, so an expectation of
   // all zeros can't tell "sent as zero" from "not sent".
   static std::map<Slot, Values> values;
   return values;
}

/// The texture environment colour as OpenGL last got it.
Values& envColor()
{
   // Starts as zeros and, unlike the slots, is not reset by SetUp. It means something only after a
   // bind in the same test has set the colour. The texture unit is not kept: this is the last
   // colour sent to whichever unit was active.
   static Values color;
   return color;
}

// Hooks two OpenGL entry points to keep the values passed by pointer, while the recorded call
// texts serve for counts and order. A test selects its lights first, then binds, then reads
// slots() or rec.
struct ToonFormsTest : ToonTest
{
   // The toon system gets this manager's address in SetUp. Each test has its own fixture object,
   // so the manager starts without lights.
   Lighting::Manager lights;

   void SetUp() override
   {
      // Runs before the hooks are assigned, so nothing the base does to rec.fake can undo them.
      ToonTest::SetUp();
      slots().clear();
      // The four floats are copied during the call, because OpenGL's contract only asks the caller
      // to keep the array valid until the call returns.
      rec.fake.ProgramEnvParameter4fvARB = [](GLenum target, GLuint index, const GLfloat* v) {
         slots()[{target, index}] = {v[0], v[1], v[2], v[3]};
      };
      rec.fake.TexEnvfv = [](GLenum, GLenum name, const GLfloat* v) {
         if (name == GL_TEXTURE_ENV_COLOR)
            envColor() = {v[0], v[1], v[2], v[3]};
      };
      setToonLightManager(&lights);
   }

   /// The program slots the recorded calls set, in order.
   std::vector<Slot> slotCalls() const
   {
      std::vector<Slot> out;
      for (const std::string& call : rec.callsOf("glProgramEnvParameter4fvARB"))
      {
         unsigned target = 0, index = 0;
         // Parsing stops after the index, so the format of the values behind it doesn't matter. A
         // text that failed to parse would leave {0, 0}, which matches neither program target and
         // so would not be counted by slotCallsOf.
         std::sscanf(call.c_str(), "glProgramEnvParameter4fvARB(%u, %u", &target, &index);
         out.push_back({target, index});
      }
      return out;
   }
   // Both ends of the range are included. It counts calls, not distinct slots: a slot sent twice
   // counts twice, which is how a redundant upload would show up in the exact counts below.
   size_t slotCallsOf(GLenum target, GLuint first, GLuint last) const
   {
      size_t n = 0;
      for (const Slot& s : slotCalls())
         n += s.first == target && s.second >= first && s.second <= last;
      return n;
   }
};

// Fills only what every kind of light needs here. The spot angle and the basis keep the defaults
// of Lighting::Light until a test sets them on the result.
Lighting::Light makeLight(U32 type, Point3F position, ColorF color, F32 radius)
{
   Lighting::Light light;
   light.type = type;
   light.position = position;
   light.color = color;
   light.radius = radius;
   return light;
}

// The target is half of a slot's key: index 0 of the vertex program and index 0 of the fragment
// program are different slots.
constexpr GLenum VP = GL_VERTEX_PROGRAM_ARB;
constexpr GLenum FP = GL_FRAGMENT_PROGRAM_ARB;

TEST_F(ToonFormsTest, SevenLightsDrawWithTheFiveLightProgram)
{
   // The programs' names, in the order init makes them: vertex, then 0-5 lights.
   rec.clear();
   ASSERT_TRUE(restartToonShaders());
   std::vector<std::string> programs;
   // Cuts the program's name out of the call text, between the comma and the closing bracket. For
   // "glBindProgramARB(1, 23)" the comma is at 18 and the size is 23, so substr(20, 2) gives "23".
   for (const std::string& call : rec.callsOf("glBindProgramARB"))
      programs.push_back(call.substr(call.find(", ") + 2, call.size() - call.find(", ") - 3));
   // One vertex program and six fragment programs. The program for n lights is at 1 + n, so
   // programs[6], the five-light one, exists once this holds.
   ASSERT_EQ(programs.size(), 7u);

   std::vector<Lighting::Light> all;
   for (int i = 0; i < 7; ++i)
      all.push_back(makeLight(Lighting::Light::Point, Point3F(F32(i), 0, 0), ColorF(1, 1, 1, 1), 50));
   // The addresses are taken only when the vector is complete. A push_back after this could move
   // the elements and leave the manager with dangling pointers.
   for (Lighting::Light& light : all)
      lights.addLight(&light);
   lights.selectLights(Point3F(0, 0, 0), 1.0f, 0xFFFFFFFF);
   // All seven get through the selection, so the limit of five seen below comes from the shader
   // and not from the manager.
   ASSERT_EQ(lights.getSelectedCount(), 7u);

   setShadingModeHint(ShadingARBPrograms);
   ToonShader toon;
   rec.clear();
   bindShader(&toon, 0);
   EXPECT_TRUE(contains(rec.calls, "glBindProgramARB(" + std::to_string(FP) + ", " + programs[6] + ")"));
   // The lights' slots start at 10, so five lights fill 10 to 29. A sixth would start at 30, which
   // the next check rules out.
   EXPECT_EQ(slotCallsOf(FP, 10, 29), 20u);  // five lights of four slots
   EXPECT_EQ(slotCallsOf(FP, 30, 1000), 0u);
}

// Covers the fragment slots of each kind of light. The ambient light goes to slot 0 alone, while
// every other selected light takes a group of four from slot 10: position, direction, colour and
// predicates.
TEST_F(ToonFormsTest, LightsReachTheirSlots)
{
   Lighting::Light point = makeLight(Lighting::Light::Point, Point3F(0, 10, 0), ColorF(1, 0.5f, 0.25f, 1), 20);
   Lighting::Light spot = makeLight(Lighting::Light::Spot, Point3F(0, 5, 0), ColorF(1, 1, 1, 1), 40);
   spot.spotAngle = 60.0f;
   Lighting::Light sun = makeLight(Lighting::Light::Vector, Point3F(0, 0, 0), ColorF(0.5f, 0.5f, 0.5f, 1), 1000);
   // The shader's direction slot is compared with the negated basis[1], so the axis set here is
   // the one that matters for this light.
   sun.basis[1] = Point3F(0, 0, -1);  // shining down
   Lighting::Light ambient = makeLight(Lighting::Light::Ambient, Point3F(0, 0, 0), ColorF(0.2f, 0.3f, 0.4f, 0), 1000);
   for (Lighting::Light* light : {&point, &spot, &sun, &ambient})
      lights.addLight(light);
   lights.selectLights(Point3F(0, 0, 0), 1.0f, 0xFFFFFFFF);
   // Four lights were added but three are selected: the ambient one is not in the list and is seen
   // only through slot 0.
   ASSERT_EQ(lights.getSelectedCount(), 3u);

   setShadingModeHint(ShadingARBPrograms);
   ToonShader toon;
   bindShader(&toon, 0);
   EXPECT_EQ(slots()[Slot(FP, 0)], (Values{0.2f, 0.3f, 0.4f, 0.0f}));
   for (U32 i = 0; i < 3; ++i)
   {
      // The expected values come from the manager's own selected list, so the test holds whatever
      // order the selection puts the lights in.
      const Lighting::Light& light = *lights.getSelected()[i];
      // The first light has slots 10 to 13, the second 14 to 17 and the third 18 to 21.
      const GLuint at = 10 + 4 * i;
      SCOPED_TRACE(Lighting::getLightTypeName(light.type));
      const Values position = slots()[Slot(FP, at)];
      EXPECT_EQ(position[0], light.viewPosition.x);
      EXPECT_EQ(position[1], light.viewPosition.y);
      // The falloff factor is 4 / radius², so it equals 1 at half the radius: 4 / 400 = 0.01 for
      // the point light and 4 / 1600 = 0.0025 for the spot.
      EXPECT_FLOAT_EQ(position[3], 4.0f / (light.radius * light.radius));
      const Values direction = slots()[Slot(FP, at + 1)];
      EXPECT_EQ(direction[2], -light.viewBasis[1].z);
      const Values color = slots()[Slot(FP, at + 2)];
      EXPECT_EQ(color[1], light.color.green);
      // The factor 0.017453292 turns degrees into radians. The spot's 60 degrees give a cosine of
      // 0.5; the other lights are checked with the angle they were constructed with.
      EXPECT_FLOAT_EQ(color[3], std::cos(light.spotAngle * 0.017453292f));
      const Values predicates = slots()[Slot(FP, at + 3)];
      // The first predicate is set only for a vector light and the third only for a spot. The
      // second and fourth are set for both lights that have a position.
      const Values expected = light.type == Lighting::Light::Vector ? Values{1, 0, 0, 0}
                              : light.type == Lighting::Light::Spot ? Values{0, 1, 1, 1}
                                                                    : Values{0, 1, 0, 1};
      EXPECT_EQ(predicates, expected);
      if (light.type == Lighting::Light::Spot)
      {
         // The scale of the cone's soft edge, from two thirds of the angle out to the full angle.
         // Here cos(40°) is about 0.766 and cos(60°) is 0.5, so the slot holds 1 / 0.266, about
         // 3.76.
         EXPECT_FLOAT_EQ(direction[3], 1.0f / (std::cos(0.6667f * 60.0f * 0.017453292f) - 0.5f));
      }
   }
}

TEST_F(ToonFormsTest, UploadsAreCachedUntilSomethingChanges)
{
   setShadingModeHint(ShadingARBPrograms);
   ToonShader a, b;
   bindShader(&a, 0);
   rec.clear();
   bindShader(&a, 0);  // the same material, nothing changed
   EXPECT_TRUE(slotCalls().empty());
   EXPECT_EQ(rec.count("glBindProgramARB"), 0u);
   EXPECT_EQ(rec.count("glBindTexture"), 0u);
   EXPECT_EQ(rec.count("glViewport"), 0u);

   struct Case
   {
      const char* name;
      void (*change)();
      // Exact numbers of slots sent after the change. A 4x4 matrix takes four, so 8 means that two
      // matrices were sent.
      size_t vertexSlots, fragmentSlots;
   } cases[] = {
      {"world", [] { translateMatrix(MatrixWorld, 1, 0, 0); }, 4, 0},
      {"view", [] { rotateMatrix(MatrixView, 30, 0, 0, 1); }, 8, 0},  // with the cube's matrix
      {"projection", [] { translateMatrix(MatrixProjection, 0, 0, 1); }, 4, 0},
      {"colour matrix", [] { advanceToonColorTimelines(0.1f); }, 0, 4},
   };
   // The changes pile up from case to case. This works because each bind sends what its change
   // made stale, which leaves the next case with an up-to-date cache.
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      rec.clear();
      c.change();
      bindShader(&a, 0);
      EXPECT_EQ(slotCallsOf(VP, 0, 100), c.vertexSlots);
      EXPECT_EQ(slotCallsOf(FP, 0, 100), c.fragmentSlots);
   }

   // Another material drawn in between: only the material's values.
   bindShader(&b, 0);
   rec.clear();
   bindShader(&a, 0);
   // The vertex program has one material slot, the vertex colour flag in slot 0, and the fragment
   // program has five, slots 1 to 5. The matrices and the ambient colour are shared by both
   // materials and stay cached.
   EXPECT_EQ(slotCallsOf(VP, 0, 100), 1u);
   EXPECT_EQ(slotCallsOf(FP, 0, 100), 5u);

   // Another kind bound in between: everything once more.
   bindShader(&GraphicsShader::instance, 0);
   rec.clear();
   bindShader(&a, 0);
   // One material slot and twelve matrix slots. The cases above add up to 4 + 8 + 4 = 16, so some
   // matrix slots depend on more than one of the three matrices.
   EXPECT_EQ(slotCallsOf(VP, 0, 100), 13u);
   // Slot 0 for the ambient colour, 1 to 5 for the material and 6 to 9 for the colour matrix.
   EXPECT_EQ(slotCallsOf(FP, 0, 9), 10u);
   EXPECT_EQ(rec.count("glBindProgramARB"), 2u);  // the vertex program, then the fragment's
}

TEST_F(ToonFormsTest, TheMaterialSetsTheProgramAndTheBlending)
{
   // Registered before setTexture, which finds textures by name and leaves the reference empty for
   // an unknown one.
   registerSolid("art/stone", 4, 4, 1, 2, 3);
   setShadingModeHint(ShadingARBPrograms);
   ToonShader toon;
   setTexture(toon, "baseTexture", "art/stone");
   setFlag(toon, "useVertexColors", true);
   setFlag(toon, "useBlending", true);
   setFlag(toon, "useAdditive", true);
   setFlag(toon, "useAlphaTest", true);
   setFloat(toon, "envContribution", 0.25f);
   setColor(toon, "lineColor", 0.5f, 0.25f, 1.0f);
   bindShader(&toon, 0);
   EXPECT_EQ(slots()[Slot(VP, 0)], (Values{1, 0, 0, 0}));
   EXPECT_EQ(slots()[Slot(FP, 1)], (Values{1, 0, 0, 0}));  // the default red
   EXPECT_EQ(slots()[Slot(FP, 4)], (Values{0.5f, 0.25f, 1.0f, 0}));
   // The weight goes up together with its complement: 0.25 and 1 - 0.25 = 0.75.
   EXPECT_EQ(slots()[Slot(FP, 5)], (Values{0.25f, 0.75f, 0, 0}));
   EXPECT_EQ(slots()[Slot(FP, 6)], (Values{1, 0, 0, 0}));  // the colour matrix, identity
   // Only the presence of these calls is checked, not their order. Neither lineOn nor forceLines
   // is set in this test, so the culling and line mode expected here come from the material's
   // defaults.
   for (const std::string& call :
        {gl("glDisable", GL_CULL_FACE), gl("glEnable", GL_BLEND), gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
         gl("glDepthMask", 0), gl("glAlphaFunc", GL_GREATER, 0.5f),
         gl("glPolygonMode", GL_BACK, GL_LINE), gl("glEnable", GL_VERTEX_PROGRAM_TWO_SIDE_ARB)})
      EXPECT_TRUE(contains(rec.calls, call)) << call;
   const TextureObject* stone = TextureManager::find(StringTable->insert("art/stone"), MeshTexture, 0);
   ASSERT_NE(stone, nullptr);
   EXPECT_EQ(stone->anisotropy, 8.0f);
}

// The outline is drawn when lineOn or forceLines is set, and the table holds all four
// combinations.
TEST_F(ToonFormsTest, ForcedLinesDrawTheOutlineWhateverLineOnSays)
{
   setShadingModeHint(ShadingARBPrograms);
   struct Case
   {
      bool lineOn, forceLines, outline;
   } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.lineOn << " " << c.forceLines);
      ToonShader toon;
      setFlag(toon, "lineOn", c.lineOn);
      setFlag(toon, "forceLines", c.forceLines);
      // Both forms keep it, though only the program form draws outlines.
      for (Shader* form : {static_cast<Shader*>(toon.getFixedFunction()),
                           static_cast<Shader*>(toon.getARBProgram())})
      {
         ShaderParameter p;
         // The type has to be set before asking, since a form answers only when it is the type
         // that belongs to the name.
         p.type = ShaderParameter::Bool;
         ASSERT_TRUE(form->getParameter(p, hashNameNoCase("forceLines"))) << form->getName();
         EXPECT_EQ(p.boolValue, c.forceLines) << form->getName();
      }
      // Makes the bind below a full activation. Bound again straight after itself, a shader could
      // skip state it already set, and the culling calls would be missing.
      unbindShader();
      rec.clear();
      bindShader(&toon, 0);
      // Back faces are the outline: they are drawn only without culling.
      EXPECT_EQ(contains(rec.calls, gl("glDisable", GL_CULL_FACE)), c.outline);
      EXPECT_EQ(contains(rec.calls, gl("glEnable", GL_CULL_FACE)), !c.outline);
      // The shader is destroyed at the end of this round, so it must not stay bound.
      unbindShader();
   }
}

// The fixed-function form needs three passes when tinted, whatever else is set. Otherwise it needs
// a second pass only when there are both vertex colours and lighting to add them to, and an
// ambient light alone counts as lighting.
TEST_F(ToonFormsTest, FixedFunctionPassCounts)
{
   Lighting::Light point = makeLight(Lighting::Light::Point, Point3F(0, 0, 0), ColorF(1, 1, 1, 1), 10);
   Lighting::Light grey = makeLight(Lighting::Light::Ambient, Point3F(0, 0, 0), ColorF(0.1f, 0.1f, 0.1f, 1), 10);
   struct Case
   {
      const char* name;
      bool tinted, vertexColors;
      Lighting::Light* light;
      bool manager;
      S32 passes;
   } cases[] = {
      {"tinted", true, true, &point, true, 3},
      {"vertex colours, a light", false, true, &point, true, 2},
      {"vertex colours, an ambient", false, true, &grey, true, 2},
      {"vertex colours, no lighting", false, true, nullptr, true, 1},
      {"vertex colours, no light manager", false, true, &point, false, 1},
      {"no vertex colours", false, false, &point, true, 1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Lighting::Manager manager;
      if (c.light)
         manager.addLight(c.light);
      manager.selectLights(Point3F(0, 0, 0), 1.0f, 0xFFFFFFFF);
      setToonLightManager(c.manager ? &manager : nullptr);
      ToonShader toon;
      setFlag(toon, "crapShader", c.tinted);
      setFlag(toon, "useVertexColors", c.vertexColors);
      EXPECT_EQ(toon.getPassCount(), c.passes);
      // The manager above is a local of this round and the toon system holds only its address, so
      // the pointer is taken back before the manager is destroyed.
      setToonLightManager(nullptr);
   }
}

TEST_F(ToonFormsTest, TintedPassesWriteOneChannelEach)
{
   registerSolid("art/red", 4, 4, 255, 0, 0);
   ToonShader toon;
   setFlag(toon, "crapShader", true);
   {
      ConsoleCapture quiet;
      setTexture(toon, "baseTexture", "art/red");
   }
   setColor(toon, "redColor", 0.5f, 0.1f, 0.1f);
   setColor(toon, "greenColor", 0.1f, 0.4f, 0.1f);
   setColor(toon, "blueColor", 0.1f, 0.1f, 0.3f);
   // Each constant is 0.5 + c / 2, so the red colour (0.5, 0.1, 0.1) becomes (0.75, 0.55, 0.55).
   // The dot3 combiner takes 0.5 off both operands and multiplies the sum by 4, which undoes the
   // halving when the texture is packed the same way.
   const Values constants[3] = {{0.75f, 0.55f, 0.55f, 1}, {0.55f, 0.7f, 0.55f, 1},
                                {0.55f, 0.55f, 0.65f, 1}};
   const std::string masks[3] = {gl("glColorMask", 1, 0, 0, 1), gl("glColorMask", 0, 1, 0, 1),
                                 gl("glColorMask", 0, 0, 1, 1)};
   for (S32 pass = 0; pass < 3; ++pass)
   {
      SCOPED_TRACE(pass);
      // The calls are cleared but the shader stays bound, so each pass builds on the state of the
      // one before. That is why the third pass has no depth mask call of its own.
      rec.clear();
      bindShader(&toon, pass);
      for (int i = 0; i < 4; ++i)
         EXPECT_FLOAT_EQ(envColor()[i], constants[pass][i]);
      EXPECT_TRUE(contains(rec.calls, masks[pass]));
      // The first pass lays the depth down, the second stops writing it.
      const std::vector<std::string> depth = rec.callsOf("glDepthMask");
      if (pass == 2)
         EXPECT_TRUE(depth.empty());
      else
         EXPECT_EQ(depth.back(), gl("glDepthMask", pass == 0));
   }
}

TEST_F(ToonFormsTest, VertexColoursAddToTheLitPass)
{
   Lighting::Light point = makeLight(Lighting::Light::Point, Point3F(0, 0, 0), ColorF(1, 1, 1, 1), 10);
   lights.addLight(&point);
   lights.selectLights(Point3F(0, 0, 0), 1.0f, 0xFFFFFFFF);
   ToonShader toon;
   setFlag(toon, "useVertexColors", true);
   // Needs the light selected above: without lighting the count would be 1 and there would be no
   // second pass to check.
   ASSERT_EQ(toon.getPassCount(), 2);
   rec.clear();
   bindShader(&toon, 0);
   EXPECT_TRUE(contains(rec.calls, gl("glEnable", GL_LIGHTING)));
   EXPECT_TRUE(contains(rec.calls, gl("glDisable", GL_BLEND)));
   rec.clear();
   bindShader(&toon, 1);
   // Compares the whole list, so the second pass may change these four states in this order and
   // nothing else. Blending with GL_ONE as the destination factor keeps the lit colour and adds to
   // it.
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glDisable", GL_LIGHTING), gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE),
                           gl("glEnable", GL_BLEND), gl("glDepthMask", 0)}));

   // A material without vertex colours puts OpenGL's current colour back.
   ToonShader plain;
   rec.clear();
   bindShader(&plain, 0);
   EXPECT_TRUE(contains(rec.calls, gl("glColor4f", 0.0f, 0.0f, 0.0f, 1.0f)));
}

TEST_F(ToonFormsTest, TheEnvironmentMatrixIsLoadedAfterEveryActivation)
{
   ToonShader toon;
   const std::string textureMode = gl("glMatrixMode", GL_TEXTURE);
   bindShader(&toon, 0);
   rec.clear();
   bindShader(&toon, 0);  // nothing changed: nothing loaded
   EXPECT_EQ(rec.count("glLoadTransposeMatrixf"), 0u);

   // Another kind in between pops unit 1's matrix with the environment's
   // orientation: the next activation loads it again, the view unchanged.
   bindShader(&GraphicsShader::instance, 0);
   rec.clear();
   bindShader(&toon, 0);
   const std::vector<std::string> modes = rec.callsOf("glMatrixMode");
   EXPECT_EQ(std::count(modes.begin(), modes.end(), textureMode), 2);  // the push, the load
   EXPECT_EQ(rec.count("glLoadTransposeMatrixf"), 1u);
}

/// The pixel (x, y) of a texture's bitmap.
ColorI pixelOf(const TextureRef& texture, U32 x, U32 y)
{
   // EXPECT is used because gtest's ASSERT macros only work in functions returning void. With no
   // bitmap, or when the pixel can't be read, the test fails and a default colour is returned.
   ColorI color;
   EXPECT_TRUE(texture.getBitmap() && texture.getBitmap()->getPixelColor(x, y, color));
   return color;
}

TEST_F(ToonFormsTest, TheDot3TextureIsBuiltOnceAndKept)
{
   registerSolid("art/orange", 4, 4, 200, 100, 0);
   const std::string file = std::string(getUserDirectory()) + "/art/orange_dot3.png";
   ConsoleCapture capture;
   {
      ToonShader toon;
      setFlag(toon, "crapShader", true);  // before the texture: built when it arrives
      EXPECT_TRUE(capture.texts().empty());
      setTexture(toon, "baseTexture", "art/orange");
      EXPECT_EQ(capture.texts(),
                std::vector<std::string>{"Building toon shader dot3 texture for art/orange."});
      const TextureRef& dot3 = toon.getFixedFunction()->getDot3Texture();
      ASSERT_TRUE(dot3);
      EXPECT_STREQ(dot3.getName(), "art/orange_dot3");
      // Every channel is stored as 127 + c / 2, so (200, 100, 0) becomes (227, 177, 127).
      EXPECT_EQ(pixelOf(dot3, 1, 2), ColorI(227, 177, 127, 255));
      EXPECT_EQ(dot3.getObject()->type, U32(MeshTexture));  // the base has mip levels
      EXPECT_EQ(dot3.getObject()->flags & TextureObject::NoMipFlag, 0u);
      ASSERT_TRUE(std::filesystem::exists(file));
      // Runs the external pngcheck tool, which must be on the path: the shell's "not found" status
      // would fail this line as well.
      EXPECT_EQ(std::system(("pngcheck -q '" + file + "' > /dev/null").c_str()), 0);

      // The same texture again builds nothing; neither does another shader.
      capture.clear();
      setTexture(toon, "baseTexture", "art/orange.png");
      ToonShader again;
      setTexture(again, "baseTexture", "art/orange");
      setFlag(again, "crapShader", true);
      // Compares the texture objects themselves, so a second copy with equal pixels would fail.
      EXPECT_EQ(again.getFixedFunction()->getDot3Texture().getObject(), dot3.getObject());
      EXPECT_TRUE(capture.texts().empty());
   }

   // A later run finds the file instead of building.
   TextureManager::flush(false);
   // The resource manager is replaced as well, so the new one has to find the file by itself. It
   // also knows no bitmap types until they are registered on the next line.
   ResourceMgr::destroyShared();
   registerBitmapResourceTypes(*ResourceMgr::getShared());
   // Only the base is registered again. The dot3 texture is not, and with no "Building" message
   // below it can only have come from the file.
   registerSolid("art/orange", 4, 4, 200, 100, 0);
   capture.clear();
   ToonShader later;
   setFlag(later, "crapShader", true);
   setTexture(later, "baseTexture", "art/orange");
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(pixelOf(later.getFixedFunction()->getDot3Texture(), 3, 3), ColorI(227, 177, 127, 255));
}

TEST_F(ToonFormsTest, CompressedAndMissingBasesGiveAFlatOrNoDot3Texture)
{
   for (GBitmap::BitmapFormat format : {GBitmap::DXT1, GBitmap::DXT5})
   {
      SCOPED_TRACE(GBitmap::getFormatName(format));
      // One name per format, so the second round can't find the texture registered by the first.
      const char* name = format == GBitmap::DXT1 ? "art/packed1" : "art/packed5";
      TextureManager::registerTexture(name, new GBitmap(8, 8, false, format), MeshTexture, 0);
      ToonShader toon;
      ConsoleCapture quiet;
      setTexture(toon, "baseTexture", name);
      setFlag(toon, "crapShader", true);
      const TextureRef& dot3 = toon.getFixedFunction()->getDot3Texture();
      ASSERT_TRUE(dot3);
      // Checks the texels at 0, 3 and 6 in each direction, which touches all four 4x4 blocks. The
      // value 127 is what a channel of 0 gives in an uncompressed base, so the result is that of a
      // black texture.
      for (U32 y = 0; y < 8; y += 3)
         for (U32 x = 0; x < 8; x += 3)
            EXPECT_EQ(pixelOf(dot3, x, y), ColorI(127, 127, 127, 255));
   }

   ToonShader bare;
   ConsoleCapture capture;
   setFlag(bare, "crapShader", true);
   setTexture(bare, "baseTexture", "art/nowhere");
   // Exactly one message: setting the flag while no texture has been given is silent, and only the
   // failed lookup complains.
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"FixedFunctionToonShader base texture is not valid."});
   EXPECT_FALSE(bare.getFixedFunction()->getDot3Texture());
   // It still draws, with nothing on its texture units.
   rec.clear();
   bindShader(&bare, 0);
   EXPECT_TRUE(contains(rec.calls, gl("glBindTexture", GL_TEXTURE_2D, 0)));
}

} // namespace
