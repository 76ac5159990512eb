#pragma once

#include <imgui.h>

#include "app/window/UiTransform.h"
#include "engine/ui/UiDrawList.h"

namespace app {

class GlTextureCache;

/// Draws a UiDrawList with an ImGui draw list: images (tinted, textured, filled), wrapped and aligned
/// text in DejaVu Sans, or DejaVu Sans Bold for bold commands (ImGui's own font when they are missing), and
/// sliders. The platform services' overlay (advert panels, rating dialog, busy indicator) arrives as
/// ordinary commands at the end of the list.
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
