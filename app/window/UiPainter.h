#pragma once

#include <imgui.h>

#include "engine/ui/UiDrawList.h"

namespace app {

class GlTextureCache;

/// Maps the reference canvas onto the window: one uniform scale that fits the whole canvas, centred,
/// with bars on the longer side when the aspect differs. A widget model that sizes its canvas to the
/// window's aspect (the "match width or height" rule) gets the full window with no bars.
struct UiTransform {
    float scale = 1, offsetX = 0, offsetY = 0;

    engine::Vector2 toWindow(engine::Vector2 ref) const { return {ref.x * scale + offsetX, ref.y * scale + offsetY}; }
    engine::Vector2 toReference(engine::Vector2 window) const {
        return {(window.x - offsetX) / scale, (window.y - offsetY) / scale};
    }
};

UiTransform ComputeUiTransform(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight);

/// Draws a UiDrawList with an ImGui draw list: images (tinted, textured, filled), wrapped and aligned
/// text in DejaVu Sans (ImGui's own font when it is missing) and sliders.
class UiPainter {
public:
    /// Adds the UI fonts to ImGui's atlas; call once before the first ImGui frame.
    void loadFonts();
    /// `windowWidth`/`windowHeight` are in ImGui display units (window points).
    void paint(const engine::UiDrawList& list, ImDrawList* drawList, float windowWidth, float windowHeight,
               GlTextureCache& textures);

private:
    void image(const engine::UiImageCmd& cmd, const UiTransform& t, ImDrawList* dl, GlTextureCache& textures);
    void text(const engine::UiTextCmd& cmd, const UiTransform& t, ImDrawList* dl);
    void slider(const engine::UiSliderCmd& cmd, const UiTransform& t, ImDrawList* dl);

    ImFont* regular_ = nullptr;
    ImFont* bold_ = nullptr;
    ImVector<ImWchar> ranges_;
};

}  // namespace app
