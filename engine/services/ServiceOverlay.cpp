/*
 * Draws what the platform services show over the game, and takes the presses and keys aimed at it.
 * No state is kept here: each call asks the services what is up now, and a null service skips its
 * part. The same rect functions place a button and test a press on it, so picture and hit area
 * move together. Answers go back to the advert or review service, and the next draw shows the
 * result.
 */
#include "engine/services/ServiceOverlay.h"

#include <cmath>
#include <string>

#include "engine/services/Services.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

constexpr float kW = 1280, kH = 720;
// Banner sizes are points on a landscape phone; the reference canvas has about 1.5 pixels a point.
constexpr float kPointScale = 1.5f;

const Color kAdYellow{0.98f, 0.76f, 0.12f, 1};
const Color kDark{0.12f, 0.12f, 0.14f, 1};
const Color kWhite{1, 1, 1, 1};

void Box(UiDrawList& list, Rect r, Color c) {
    UiImageCmd cmd;
    cmd.rect = r;
    cmd.color = c;
    list.cmds.push_back({cmd});
}

void Label(UiDrawList& list, Rect r, std::string text, float size, Color c, bool bold = false,
           int align = 4) {
    UiTextCmd cmd;
    cmd.rect = r;
    cmd.text = std::move(text);
    cmd.fontSize = size;
    cmd.color = c;
    cmd.bold = bold;
    cmd.alignment = align;
    list.cmds.push_back({cmd});
}

// Takes `by` off all four sides: 480x75 inset by 3 leaves 474x69. `by` must stay under half the
// shorter side, or a size turns negative.
Rect Inset(Rect r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

void DrawBanner(UiDrawList& list, const AdsView::Banner& b) {
    const Rect r = BannerRect(b.size, b.position);
    Box(list, r, kDark);
    Box(list, Inset(r, 3), kAdYellow);
    const bool big = b.size == AdSize::MediumRectangle;
    Label(list, {r.x + 4, r.y + 2, 40, 20}, "Ad", 14, kDark, true, 0);
    Label(list, Inset(r, 10),
          big ? "Construction Simulator\n\nDig, lift and build in every mode!"
              : "Construction Simulator: play every mode!",
          big ? 30 : 22, kDark, true);
}

void DrawFullScreen(UiDrawList& list, const AdsView::FullScreen& f) {
    Box(list, {0, 0, kW, kH}, {0, 0, 0, 0.88f});
    const Rect panel{190, 100, 900, 520};
    Box(list, panel, kAdYellow);
    Label(list, {panel.x, panel.y + 40, panel.width, 80}, "Construction Simulator", 56, kDark, true);
    Label(list, {panel.x, panel.y + 150, panel.width, 60}, "Dig, lift, pave and build in every mode!", 30,
          kDark);
    if (f.format == AdFormat::Rewarded) {
        // Rounding up keeps the countdown from showing 0 while time is left: 4.2 seconds reads 5
        // and 0.3 reads 1.
        const std::string line =
            f.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(Mathf::CeilToInt(f.secondsLeft));
        Label(list, {panel.x, panel.y + 320, panel.width, 80}, line, 44, kDark, true);
    }
    const Rect close = AdCloseButtonRect();
    Box(list, close, kWhite);
    Label(list, close, "X", 40, kDark, true);
}

void DrawReview(UiDrawList& list) {
    Box(list, {0, 0, kW, kH}, {0, 0, 0, 0.5f});
    const Rect panel{390, 200, 500, 320};
    Box(list, panel, kWhite);
    Label(list, {panel.x, panel.y + 20, panel.width, 50}, "Enjoying the game?", 32, kDark, true);
    Label(list, {panel.x, panel.y + 70, panel.width, 40}, "Tap a star to rate it.", 22, kDark);
    for (int n = 1; n <= 5; ++n) Label(list, ReviewStarRect(n), "\u2605", 52, kAdYellow);
    const Rect notNow = ReviewNotNowRect();
    Box(list, notNow, {0.85f, 0.85f, 0.85f, 1});
    Label(list, notNow, "Not now", 24, kDark);
}

// Styles as the phones number them: even light, odd dark; 0 and 1 large, 2 and up small.
void DrawBusy(UiDrawList& list, int style, double seconds) {
    constexpr int kDots = 12;
    const bool small = style >= 2;
    const float radius = small ? 18.0f : 40.0f, dot = small ? 6.0f : 12.0f;
    const Color base = style % 2 == 0 ? kWhite : kDark;
    // The lead moves on one dot every twelfth of a second, a full turn each second; at 0.5 s it is
    // dot 6. Dot 0 is at the top and numbers run clockwise.
    const int lead = Mathf::FloorToInt(seconds * kDots) % kDots;
    for (int i = 0; i < kDots; ++i) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kDots;
        const float cx = kW / 2 + radius * std::sin(angle), cy = kH / 2 - radius * std::cos(angle);
        Color c = base;
        // The lead dot is the faintest and the one just behind it the brightest. With lead 6, dot
        // 6 gives 0/11 and alpha 0.25, dot 5 gives 11/11 and alpha 1. Adding kDots keeps the
        // modulo from going negative.
        c.a = 0.25f + 0.75f * static_cast<float>((i - lead + kDots) % kDots) / (kDots - 1);
        Box(list, {cx - dot / 2, cy - dot / 2, dot, dot}, c);
    }
}

}  // namespace

// Starts centred on the top edge, so each case sets only what differs. A 320x50 banner becomes
// 480x75 here, which at Bottom sits at x 400, y 645.
Rect BannerRect(AdSize size, AdPosition position) {
    const float w = (size == AdSize::MediumRectangle ? 300.0f : 320.0f) * kPointScale;
    const float h = (size == AdSize::MediumRectangle ? 250.0f : 50.0f) * kPointScale;
    float x = (kW - w) / 2, y = 0;
    switch (position) {
        case AdPosition::Top:
            break;
        case AdPosition::Bottom:
            y = kH - h;
            break;
        case AdPosition::TopLeft:
            x = 0;
            break;
        case AdPosition::TopRight:
            x = kW - w;
            break;
        case AdPosition::BottomLeft:
            x = 0, y = kH - h;
            break;
        case AdPosition::BottomRight:
            x = kW - w, y = kH - h;
            break;
        case AdPosition::Center:
            y = (kH - h) / 2;
            break;
    }
    return {x, y, w, h};
}

Rect AdCloseButtonRect() {
    return {1180, 20, 80, 80};
}

// Stars are 70 wide at a step of 80, so a point lies in one star at most. The row runs from 445 to
// 835, centred on 640.
Rect ReviewStarRect(int n) {
    return {445.0f + 80.0f * static_cast<float>(n - 1), 320, 70, 70};
}

Rect ReviewNotNowRect() {
    return {540, 430, 200, 56};
}

// Parts are appended from the bottom up: banners, full-screen advert, rating dialog, busy
// indicator, notice.
void AppendServiceOverlay(const Services& services, double seconds, UiDrawList& list) {
    if (services.ads) {
        const AdsView view = services.ads->view();
        for (const AdsView::Banner& b : view.banners) DrawBanner(list, b);
        if (view.fullScreen) DrawFullScreen(list, *view.fullScreen);
    }
    if (services.review && services.review->dialogShown()) DrawReview(list);
    if (services.busy && services.busy->isShowing()) DrawBusy(list, services.busy->style(), seconds);
    if (services.app) {
        if (const std::string notice = services.app->notice(seconds); !notice.empty()) {
            const Rect r{240, 172, 800, 64};  // below the banners and the menu title
            Box(list, r, kDark);
            Label(list, Inset(r, 8), notice, 26, kWhite, true);
        }
    }
}

std::vector<Rect> ShownBannerRects(const Services& services) {
    std::vector<Rect> rects;
    if (services.ads)
        for (const AdsView::Banner& b : services.ads->view().banners) rects.push_back(BannerRect(b.size, b.position));
    return rects;
}

void InstallAdvertSafeArea(World& world) {
    Services* services = &world.services();
    // Banners are read on every call of the lambda, so one install covers those that come and go.
    // It holds a plain pointer: the Services object must stay at this address while the system can
    // call it.
    world.GetSystem<UiAdvertArea>().adverts = [services] { return ShownBannerRects(*services); };
}

bool ServiceOverlayPointerDown(Services& services, Vector2 p) {
    // Asked first, so a full-screen advert keeps presses from the dialog and banners. A press
    // beside the close button is still taken, or it would reach the game underneath.
    if (services.ads && services.ads->view().fullScreen) {
        if (AdCloseButtonRect().Contains(p)) services.ads->CloseFullScreen();
        return true;
    }
    if (services.review && services.review->dialogShown()) {
        // The stars and the "Not now" button do not overlap, so one press gives at most one
        // answer; a press elsewhere is taken and changes nothing.
        for (int n = 1; n <= 5; ++n)
            if (ReviewStarRect(n).Contains(p)) services.review->AnswerDialog(n);
        if (ReviewNotNowRect().Contains(p)) services.review->AnswerDialog(0);
        return true;
    }
    if (services.ads)
        for (const AdsView::Banner& b : services.ads->view().banners)
            if (BannerRect(b.size, b.position).Contains(p)) return true;
    return false;
}

// While the advert or dialog is up every key is taken, though only Escape acts. Banners leave the
// keys to the game.
bool ServiceOverlayKeyDown(Services& services, std::string_view key) {
    const bool escape = key == "Escape";
    if (services.ads && services.ads->view().fullScreen) {
        if (escape) services.ads->CloseFullScreen();
        return true;
    }
    if (services.review && services.review->dialogShown()) {
        if (escape) services.review->AnswerDialog(0);
        return true;
    }
    return false;
}

}  // namespace engine
