!!ARBfp1.0
# Toon shading, fragment part, for no lights.  The base texture's red, green
# and blue select three tint colours; the environment cube is mixed in; the
# lighting is quantised through the ramp texture by its brightness; back
# faces draw the outline colour, fading out from 50 units away; the global
# colour matrix is applied last.
#
# program.env[0]          ambient light (r, g, b, 0)
# program.env[1..3]       red, green and blue tint colours
# program.env[4]          outline colour
# program.env[5]          environment weight C: (C, 1 - C, 0, 0)
# program.env[6..9]       colour matrix, rows
# program.env[10 + 4i]    light i: position (view space), attenuation
# program.env[11 + 4i]    light i: direction towards the light, 1 / cos band
# program.env[12 + 4i]    light i: colour, cosine of the cone's edge
# program.env[13 + 4i]    light i: which of the four terms count (> 0)
# texture[0] base (2-D), texture[1] ramp (2-D), texture[2] environment (cube)

ATTRIB P = fragment.texcoord[0];
ATTRIB N = fragment.texcoord[1];
ATTRIB vertexColor = fragment.texcoord[2];
ATTRIB uv = fragment.texcoord[3];
ATTRIB envDirection = fragment.texcoord[4];
ATTRIB face = fragment.color.primary;

PARAM ambient = program.env[0];
PARAM redColor = program.env[1];
PARAM greenColor = program.env[2];
PARAM blueColor = program.env[3];
PARAM lineColor = program.env[4];
PARAM envContribution = program.env[5];
PARAM colorMatrix[4] = { program.env[6..9] };
PARAM one = {1, 1, 1, 1};
PARAM luminance = {0.3086, 0.6094, 0.082, 0};
PARAM rampRow = {0, 0.5, 0, 0};
PARAM outlineReach = {50, 50, 50, 50};

TEMP lighting, L, d, terms, base, surface, env, rampAt, ramp, lit, color;

MOV lighting, ambient;

MOV_SAT lighting, lighting;

# The surface: tinted base, environment mixed in.
TEX base, uv, texture[0], 2D;
MUL surface, redColor, base.x;
MAD surface, greenColor, base.y, surface;
MAD surface, blueColor, base.z, surface;
TEX env, envDirection, texture[2], CUBE;
MUL surface, surface, envContribution.y;
MAD surface, env, envContribution.x, surface;

# Lit through the ramp, plus the vertex colour.
DP3 rampAt.x, lighting, luminance;
MOV rampAt.y, rampRow.y;
TEX ramp, rampAt, texture[1], 2D;
MUL lit, surface, lighting;
MUL lit, lit, ramp;
MAD lit, surface, vertexColor, lit;

# Front faces: the lit surface.  Back faces: the outline, transparent from
# 50 units ahead on so that the alpha test drops it.
SLT color.w, P.y, outlineReach.x;
MUL color.w, color.w, base.w;
LRP color.xyz, face.x, lit, lineColor;
LRP color.w, face.x, base.w, color.w;

DP3 result.color.x, colorMatrix[0], color;
DP3 result.color.y, colorMatrix[1], color;
DP3 result.color.z, colorMatrix[2], color;
MOV result.color.w, color.w;
END
