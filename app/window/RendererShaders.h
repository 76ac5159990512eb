/*
 * Holds the shader pairs for meshes, depth-only drawing, sky, lines and particles. Each vertex
 * shader's outputs must match its fragment shader's inputs by name and type, and the attribute
 * locations and uniform names are what the calling code has to supply. The mesh, line and particle
 * pairs carry vDepth, the distance along the view axis, which drives their fog. The mesh fragment
 * shader also compares against a shadow atlas, taking the first cascade that contains the point.
 * The sky is placed at depth 1, on the far plane, and has no fog.
 */
#pragma once
// GLSL 330 sources of the scene renderer. Colours arrive as sRGB and are lit in linear space; the
// fragment shaders write sRGB again, so the window's plain RGBA8 framebuffer shows correct gamma.

namespace app::shaders {

inline constexpr int kMaxCascades = 3;

// An outline is pushed out after the model transform, so its width is in world units and does not
// grow with the model's scale. It follows aSmoothNormal, so vertices at one position that share
// that normal stay together where their shading normals differ. uUvST scales by xy, then offsets
// by zw: uv (0.5, 0.5) with (2, 2, 0.25, 0) becomes (1.25, 1).
inline const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aSmoothNormal;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform float uOutline;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = normalize(uNormalMat * aNormal);
    if (uOutline > 0.0) world.xyz += normalize(uNormalMat * aSmoothNormal) * uOutline;
    vec4 view = uView * world;
    vWorld = world.xyz;
    vDepth = -view.z;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    gl_Position = uProj * view;
}
)";

// uMode: 0 lit, 1 unlit, 2 flat glow colour (outlines). uFog: start, end, enabled.
inline const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform sampler2D uDetail;
uniform sampler2DShadow uShadow;
uniform float uDetailScale;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform int uCascades;
uniform mat4 uShadowMat[3];
uniform float uShadowTexel;
uniform float uShadowNormalOffset[3];
uniform int uPcf;
uniform float uShadowFade;
uniform float uShadowStrength;
uniform int uReceiveShadows;
uniform float uSpecular;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float shadowAt(vec3 n, float nl) {
    if (uCascades == 0 || uReceiveShadows == 0) return 1.0;
    for (int i = 0; i < 3; ++i) {
        if (i >= uCascades) break;
        // Grazing surfaces need a larger push off themselves to stay clear of their own depth.
        vec4 p = uShadowMat[i] * vec4(vWorld + n * uShadowNormalOffset[i] * (1.0 + 2.0 * (1.0 - nl)), 1.0);
        vec3 q = p.xyz / p.w;
        float margin = uShadowTexel * float(uPcf + 2);
        if (q.x < margin || q.x > 1.0 - margin || q.y < margin || q.y > 1.0 - margin || q.z > 1.0) continue;
        // The atlas holds the cascades side by side.
        vec2 uv = vec2((q.x + float(i)) / float(uCascades), q.y);
        float sum = 0.0, taps = 0.0;
        for (int y = -uPcf; y <= uPcf; ++y)
            for (int x = -uPcf; x <= uPcf; ++x) {
                vec2 o = vec2(float(x) * uShadowTexel / float(uCascades), float(y) * uShadowTexel);
                sum += texture(uShadow, vec3(uv + o, q.z));
                taps += 1.0;
            }
        float lit = sum / taps;
        // The last cascade fades out towards the shadow distance.
        if (i == uCascades - 1) lit = mix(lit, 1.0, smoothstep(uShadowFade * 0.8, uShadowFade, vDepth));
        return lit;
    }
    return 1.0;
}

void main() {
    vec4 tex = texture(uTex, vUv);
    vec3 paint = mix(vec3(1.0), uColor.rgb, vColor.a);
    if (uMode == 2) {
        fragColor = vec4(uColor.rgb, uColor.a);
        return;
    }
    vec3 srgb = vColor.rgb * paint * tex.rgb;
    // The detail map's mid grey is neutral in the texture's own (sRGB) space.
    if (uDetailScale > 0.0) srgb *= texture(uDetail, vUv * uDetailScale).rgb * 2.0;
    vec3 albedo = toLinear(srgb);
    float alpha = uColor.a * tex.a;
    vec3 c = albedo;
    if (uMode == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float nl = dot(n, uLightDir);
        float lit = nl > 0.0 ? shadowAt(n, nl) : 1.0;
        lit = mix(1.0, lit, uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(v + uLightDir);
        float shine = pow(max(dot(n, h), 0.0), 48.0) * uSpecular * vColor.a;
        c = albedo * (ambient + uLightColor * max(nl, 0.0) * lit) + uLightColor * shine * lit * step(0.0, nl);
    }
    if (uFog.z > 0.5) {
        float f = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c = mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(toSrgb(c), alpha);
}
)";

// Reads only the position, at the same location as the mesh shader, so mesh vertex data can feed
// it unchanged. uLightMvp has to include the model transform.
inline const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";

// Has no colour output; the rasteriser still writes depth, which is all this pass produces.
inline const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; the direction under each pixel picks the sky gradient and the sun disc.
inline const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the far plane and subtracts the camera position to get a view direction.
// Below the horizon the ground colour is half mixed in at t = -1/24, where sqrt(0.25) = 0.5, and
// complete from t = -1/6 down. uSunSize is an angular radius in radians: the disc is full within
// 0.85 of it and gone at its edge, and 0 turns off the glow as well. uSunDir must be a unit vector
// towards the sun.
inline const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = dir.y;
    vec3 c = t > 0.0 ? mix(toLinear(uHorizon), toLinear(uZenith), pow(t, 0.6))
                     : mix(toLinear(uHorizon), toLinear(uGround), pow(min(-t * 6.0, 1.0), 0.5));
    float d = dot(dir, uSunDir);
    if (uSunSize > 0.0) {
        float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.85), d);
        c += uSunColor * (disc * 6.0 + pow(max(d, 0.0), 400.0) * 0.6 + pow(max(d, 0.0), 12.0) * 0.12);
    }
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space. Colour sits at location
// 1, where meshes have their normal, so lines need their own vertex layout.
inline const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPos, 1.0);
    vDepth = -view.z;
    vColor = aColor;
    gl_Position = uProj * view;
}
)";

// Fog grows linearly here, while the mesh shader smooths it: with start 50 and end 150, depth 75
// gives 0.25 here and about 0.16 there. uFogColor is mixed in without conversion, so it must be
// linear already. The 1e-4 floor avoids a division by zero when start and end are equal.
inline const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
in float vDepth;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 c = pow(max(vColor.rgb, vec3(0.0)), vec3(2.2));
    if (uFog.z > 0.5) {
        float f = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
}
)";

// Corners are neither expanded nor turned towards the camera here, so quads must arrive in world
// space, already facing the right way.
inline const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPos, 1.0);
    vDepth = -view.z;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * view;
}
)";

// Tint and texture are multiplied as sRGB values and only then made linear for the fog. Fog
// changes the colour but not the alpha, so a distant particle keeps its opacity.
inline const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTex;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    vec3 lin = pow(max(c.rgb, vec3(0.0)), vec3(2.2));
    if (uFog.z > 0.5) {
        float f = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        lin = mix(lin, uFogColor, f);
    }
    fragColor = vec4(pow(lin, vec3(1.0 / 2.2)), c.a);
}
)";

}  // namespace app::shaders
