/*
 * Turns UI commands given in reference-canvas units into ImGui draw-list geometry in window units.
 * paint computes one UiTransform per call and passes each command to the image, text or slider
 * painter in list order, so later commands cover earlier ones. Images become triangle fans, text
 * is wrapped and aligned here and handed to ImGui line by line, and sliders are built from rounded
 * bars and circles. loadFonts belongs before the first ImGui frame; without it, paint takes
 * ImGui's current font.
 */
#include "app/window/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <utility>
#include <vector>

#include "app/window/GlRenderer.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// Atlas glyphs are rasterised at this size and scaled when drawn: text 16 units high uses them at
// a scale of 0.5.
constexpr float kFontBasePixels = 32;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

ImTextureID TextureId(unsigned int glName) {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(glName));
}

// Out-of-range channels saturate: 1.3 packs as 255 and -0.2 as 0.
ImU32 Pack(const engine::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// The look of a pressed or non-interactable control, like the engine's default button tints.
engine::Color Tint(engine::Color c, bool pressed, bool disabled) {
    // Disabled wins over pressed. Each channel moves 70% of the way to grey, then drops to 80%:
    // with g = 0.5, a channel of 1 becomes 0.65 and then 0.52.
    if (disabled) {
        const float g = c.grayscale();
        constexpr float kGrey = 0.7f;
        c = {(c.r + (g - c.r) * kGrey) * 0.8f, (c.g + (g - c.g) * kGrey) * 0.8f,
             (c.b + (g - c.b) * kGrey) * 0.8f, c.a * 0.6f};
    } else if (pressed) {
        c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    }
    return c;
}

// Fills a polygon as a fan around its first point, texturing it as if `uv` of the image covered
// [lo, hi]. Texture rows were flipped on upload, so the image's top is v = 1.
void FillFan(ImDrawList* dl, ImTextureID texture, const std::vector<ImVec2>& points, ImVec2 lo, ImVec2 hi,
             const engine::Rect& uv, ImU32 colour) {
    const int n = static_cast<int>(points.size());
    // Below three points there is no triangle, and the index count reserved below would be zero or
    // negative.
    if (n < 3) return;
    const float w = std::max(hi.x - lo.x, 1e-6f), h = std::max(hi.y - lo.y, 1e-6f);
    dl->PushTextureID(texture);
    // The reservation must match what is written exactly: a four-point box takes 4 vertices and 6
    // indices.
    dl->PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx,
    // which advances it.
    const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (const ImVec2& p : points) {
        // Coordinates are relative to the whole box, not to the polygon, so a partial fill crops
        // the image instead of squeezing it. With a full uv of (0, 0, 1, 1), a point a quarter of
        // the way down gets v = 0.75.
        const ImVec2 at(uv.x + uv.width * (p.x - lo.x) / w, uv.y + uv.height * (1.0f - (p.y - lo.y) / h));
        dl->PrimWriteVtx(p, at, colour);
    }
    for (int i = 1; i + 1 < n; ++i) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    dl->PopTextureID();
}

// Where a ray from the centre of a half-extent (hw, hh) box at `angle` (screen radians, y down) leaves it.
ImVec2 OnPerimeter(ImVec2 centre, float hw, float hh, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e30f;
    // The ray meets the side walls at hw / |dx| and the top or bottom at hh / |dy|; the nearer hit
    // is the exit. For hw = 2, hh = 1 at 45 degrees, t = min(2.83, 1.41), which gives the offset
    // (1, 1). A component near zero is skipped, as its wall is never reached.
    if (std::abs(dx) > 1e-6f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-6f) t = std::min(t, hh / std::abs(dy));
    return ImVec2(centre.x + dx * t, centre.y + dy * t);
}

// A half-open range into the wrapped string. It owns nothing, so that string must outlive it
// unchanged.
struct Line {
    const char* begin;
    const char* end;
};

// Byte count of the character at p, judged by its lead byte (0xE2 gives 3). A stray byte counts as
// 1, and the cap stops a cut-off sequence from running past end. Needs p < end.
size_t Utf8Length(const char* p, const char* end) {
    const auto c = static_cast<unsigned char>(*p);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min<size_t>(n, static_cast<size_t>(end - p));
}

// Breaks at newlines and, when wrapWidth > 0, between words so no line is wider than wrapWidth
// (a single word that is too long gets a line of its own).
std::vector<Line> WrapLines(const ImFont* font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    const float scale = size / font->FontSize;
    while (true) {
        const char* nl = std::find(s, end, '\n');
        const char* p = s;
        // A blank line still gets an entry, so it takes up height; "a\n" gives "a" and an empty
        // line.
        if (p == nl) lines.push_back({p, p});
        while (p < nl) {
            const char* brk = wrapWidth > 0 ? font->CalcWordWrapPositionA(scale, p, nl, wrapWidth) : nl;
            // Takes at least one whole character, or a width narrower than a glyph would loop here
            // forever.
            if (brk <= p) brk = p + Utf8Length(p, nl);
            // Trailing blanks are cut so that centred and right-aligned lines are measured by
            // their visible text.
            const char* e = brk;
            while (e > p && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
            lines.push_back({p, e});
            p = brk;
            while (p < nl && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        }
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

}  // namespace

UiTransform ComputeUiTransform(float windowWidth, float windowHeight, float referenceWidth,
                               float referenceHeight) {
    UiTransform t;
    // Non-positive sizes, such as a canvas not yet known, give the identity transform, whose scale
    // of 1 also keeps toReference from dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0 || referenceWidth <= 0 || referenceHeight <= 0) return t;
    // The smaller ratio fits both axes. A 1600x900 window with an 800x600 canvas gets min(2, 1.5)
    // = 1.5, so the canvas is 1200 wide and offsetX is 200.
    t.scale = std::min(windowWidth / referenceWidth, windowHeight / referenceHeight);
    t.offsetX = 0.5f * (windowWidth - referenceWidth * t.scale);
    t.offsetY = 0.5f * (windowHeight - referenceHeight * t.scale);
    return t;
}

void UiPainter::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    // Latin, Greek and Cyrillic plus the punctuation, currency signs, arrows and shapes UI text uses.
    static const ImWchar kExtra[] = {0x0100, 0x024F, 0x0370, 0x03FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190,
                                     0x21FF, 0x2200, 0x22FF, 0x25A0, 0x25FF, 0x2600, 0x26FF, 0};
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
    builder.AddRanges(kExtra);
    // The atlas keeps a pointer to these ranges until it is built, hence a member and not a local.
    // BuildRanges appends, so old content has to go first.
    ranges_.clear();
    builder.BuildRanges(&ranges_);

    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    // With an error code, exists reports failure as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(kRegularFont, ec)) {
        regular_ = io.Fonts->AddFontFromFileTTF(kRegularFont, kFontBasePixels, &config, ranges_.Data);
    }
    if (regular_ && std::filesystem::exists(kBoldFont, ec)) {
        bold_ = io.Fonts->AddFontFromFileTTF(kBoldFont, kFontBasePixels, &config, ranges_.Data);
    }
    if (!regular_) {
        engine::Log().warn("UI font {} not found; using ImGui's built-in font", kRegularFont);
        ImFontConfig fallback;
        fallback.SizePixels = kFontBasePixels;
        regular_ = io.Fonts->AddFontDefault(&fallback);
    }
    // From here both pointers are set, so text needs no null check.
    if (!bold_) bold_ = regular_;
    io.FontDefault = regular_;
}

void UiPainter::paint(const engine::UiDrawList& list, ImDrawList* dl, float windowWidth, float windowHeight,
                      GlTextureCache& textures) {
    if (!dl) return;
    if (!regular_) regular_ = bold_ = ImGui::GetFont();
    const UiTransform t =
        ComputeUiTransform(windowWidth, windowHeight, list.referenceWidth, list.referenceHeight);
    for (const engine::UiCmd& c : list.cmds) {
        if (const auto* img = std::get_if<engine::UiImageCmd>(&c.cmd)) {
            image(*img, t, dl, textures);
        } else if (const auto* txt = std::get_if<engine::UiTextCmd>(&c.cmd)) {
            text(*txt, t, dl);
        } else if (const auto* sl = std::get_if<engine::UiSliderCmd>(&c.cmd)) {
            slider(*sl, t, dl);
        }
    }
}

void UiPainter::image(const engine::UiImageCmd& cmd, const UiTransform& t, ImDrawList* dl,
                      GlTextureCache& textures) {
    const engine::Vector2 a = t.toWindow({cmd.rect.x, cmd.rect.y});
    const engine::Vector2 b = t.toWindow({cmd.rect.x + cmd.rect.width, cmd.rect.y + cmd.rect.height});
    // Sorting the corners lets a rect with a negative width or height still give lo <= hi.
    const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
    const engine::Color colour = Tint(cmd.color, cmd.pressed, cmd.disabled);
    if (colour.a <= 0 || hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
    const ImU32 packed = Pack(colour);
    const ImTextureID texture = TextureId(textures.get(cmd.texture));
    const float fill = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    // Only methods 1 to 3 use fillAmount; with others the whole box is drawn. At 0 these three
    // draw nothing, and at 1 they fall through to the full box.
    const bool filling = cmd.fillMethod >= 1 && cmd.fillMethod <= 3;
    if (filling && fill <= 0) return;

    ImVec2 fillLo = lo, fillHi = hi;
    if (filling && fill < 1 && cmd.fillMethod == 1) {
        // Origin 1 keeps the right edge, others the left. A box from 100 to 300 at 0.25 shows 250
        // to 300 or 100 to 150.
        const float w = (hi.x - lo.x) * fill;
        if (cmd.fillOrigin == 1) {
            fillLo.x = hi.x - w;
        } else {
            fillHi.x = lo.x + w;
        }
    } else if (filling && fill < 1 && cmd.fillMethod == 2) {
        // Window y grows downwards, so origin 1 keeps the top edge and others the bottom.
        const float h = (hi.y - lo.y) * fill;
        if (cmd.fillOrigin == 1) {
            fillHi.y = lo.y + h;
        } else {
            fillLo.y = hi.y - h;
        }
    } else if (filling && fill < 1 && cmd.fillMethod == 3) {
        // Clockwise on screen from the origin side; the fan's corners follow the box's own corners.
        static constexpr float kStart[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
        // Origins 0 to 3 start at the bottom, right, top and left. With y down, rising angles run
        // clockwise.
        const float start = kStart[std::clamp(cmd.fillOrigin, 0, 3)];
        const float stop = start + 2 * kPi * fill;
        const ImVec2 centre(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
        const float hw = 0.5f * (hi.x - lo.x), hh = 0.5f * (hi.y - lo.y);
        const float corner = std::atan2(hh, hw);
        std::vector<float> angles{start};
        // The sweep can begin at -pi/2 and end near 3 pi, so corner angles are tried over several
        // turns. A square from the top at 0.5 sweeps -pi/2 to pi/2 and picks up corners at -pi/4
        // and pi/4, which gives the right half.
        for (int turn = -1; turn <= 2; ++turn) {
            for (float c : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
                const float angle = c + 2 * kPi * static_cast<float>(turn);
                if (angle > start && angle < stop) angles.push_back(angle);
            }
        }
        angles.push_back(stop);
        std::sort(angles.begin(), angles.end());
        // The centre leads, so each fan triangle is a slice between neighbouring angles; this
        // relies on their rising order.
        std::vector<ImVec2> points{centre};
        for (float angle : angles) points.push_back(OnPerimeter(centre, hw, hh, angle));
        FillFan(dl, texture, points, lo, hi, cmd.uvRect, packed);
        return;
    }
    FillFan(dl, texture, {fillLo, ImVec2(fillHi.x, fillLo.y), fillHi, ImVec2(fillLo.x, fillHi.y)}, lo, hi,
            cmd.uvRect, packed);
}

void UiPainter::text(const engine::UiTextCmd& cmd, const UiTransform& t, ImDrawList* dl) {
    if (cmd.text.empty() || cmd.color.a <= 0 || cmd.fontSize <= 0) return;
    ImFont* font = cmd.bold ? bold_ : regular_;
    const float size = cmd.fontSize * t.scale;
    const engine::Vector2 origin = t.toWindow({cmd.rect.x, cmd.rect.y});
    const float width = cmd.rect.width * t.scale, height = cmd.rect.height * t.scale;
    const std::vector<Line> lines = WrapLines(font, size, cmd.text, width);
    // Alignment counts row by row from the top left: 5 is row 1, column 2, the middle right. Other
    // values are clamped.
    const int column = std::clamp(cmd.alignment, 0, 8) % 3, row = std::clamp(cmd.alignment, 0, 8) / 3;
    const float total = size * static_cast<float>(lines.size());
    // Text taller than its rect spills equally above and below when centred, and upwards when
    // bottom-aligned.
    float y = origin.y + (row == 0 ? 0.0f : row == 1 ? 0.5f * (height - total) : height - total);
    const ImU32 colour = Pack(cmd.color);
    for (const Line& line : lines) {
        if (line.end > line.begin) {
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0, line.begin, line.end).x;
            const float x = origin.x + (column == 0 ? 0.0f : column == 1 ? 0.5f * (width - w) : width - w);
            dl->AddText(font, size, ImVec2(std::round(x), std::round(y)), colour, line.begin, line.end);
        }
        y += size;
    }
}

void UiPainter::slider(const engine::UiSliderCmd& cmd, const UiTransform& t, ImDrawList* dl) {
    const engine::Vector2 a = t.toWindow({cmd.rect.x, cmd.rect.y});
    const float w = cmd.rect.width * t.scale, h = cmd.rect.height * t.scale;
    if (w <= 0 || h <= 0) return;
    const float v = std::clamp(cmd.normalizedValue, 0.0f, 1.0f);
    // Along: the axis the value moves on; across: the other one.
    const float along = cmd.vertical ? h : w, across = cmd.vertical ? w : h;
    const float radius = std::min(0.5f * across, 0.5f * along);
    const float thickness = 0.4f * across;
    // The handle's centre stops one radius short of both ends, so the circle stays inside the
    // rect. A 200x20 slider has radius 10 and puts the handle at 10, 100 and 190 for values 0, 0.5
    // and 1.
    const float handleAt = radius + v * (along - 2 * radius);
    const ImVec2 centre(a.x + 0.5f * w, a.y + 0.5f * h);
    ImVec2 trackLo, trackHi, fillLo, fillHi, handle;
    if (cmd.vertical) {
        trackLo = ImVec2(centre.x - 0.5f * thickness, a.y);
        trackHi = ImVec2(centre.x + 0.5f * thickness, a.y + h);
        // Higher values sit higher on screen, so the distance is taken up from the bottom edge.
        handle = ImVec2(centre.x, a.y + h - handleAt);
        fillLo = ImVec2(trackLo.x, handle.y);
        fillHi = trackHi;
    } else {
        trackLo = ImVec2(a.x, centre.y - 0.5f * thickness);
        trackHi = ImVec2(a.x + w, centre.y + 0.5f * thickness);
        handle = ImVec2(a.x + handleAt, centre.y);
        fillLo = trackLo;
        fillHi = ImVec2(handle.x, trackHi.y);
    }
    const float rounding = 0.5f * thickness;
    dl->AddRectFilled(trackLo, trackHi, Pack(cmd.background), rounding);
    // At zero the handle is still one radius in, so the fill would otherwise show a stub.
    if (v > 0) dl->AddRectFilled(fillLo, fillHi, Pack(cmd.fill), rounding);
    const engine::Color rim{cmd.handle.r * 0.6f, cmd.handle.g * 0.6f, cmd.handle.b * 0.6f, cmd.handle.a};
    dl->AddCircleFilled(handle, radius, Pack(rim));
    // The smaller circle on top leaves the darker one showing as a rim: 1.5 wide at radius 10, 2.4
    // at radius 20.
    dl->AddCircleFilled(handle, std::max(radius - std::max(1.5f, 0.12f * radius), 0.5f), Pack(cmd.handle));
}

}  // namespace app
