#pragma once
// What the platform services show over the game in a window: advert banners at their positions, a
// full-screen advert with its close button (and a rewarded advert's countdown), the store's rating
// dialog and the busy indicator. Drawn as UI commands on top of the game's own UI; presses on them
// are taken before the game sees them, as a platform's own views would.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/AdvertService.h"

namespace engine {

struct Services;
class World;
struct UiDrawList;

/// Appends the overlay to `list` (reference pixels). `seconds` drives the busy indicator's turn.
void AppendServiceOverlay(const Services& services, double seconds, UiDrawList& list);

/// A press at a reference-pixel point: true when the overlay took it (a full-screen advert or the
/// rating dialog takes every press; their buttons act).
bool ServiceOverlayPointerDown(Services& services, Vector2 positionRef);

/// A key pressed at the desk: Escape closes the full-screen advert or answers the rating dialog
/// "not now". True when the overlay took the key.
bool ServiceOverlayKeyDown(Services& services, std::string_view key);

/// Lays the world's UI out beside the banners its advert service shows (engine/ui's safe area).
void InstallAdvertSafeArea(World& world);
/// The rects of the banners shown now, reference pixels.
std::vector<Rect> ShownBannerRects(const Services& services);

/// Where a banner of this size sits on the 1280x720 reference canvas.
Rect BannerRect(AdSize size, AdPosition position);
/// The full-screen advert's close button.
Rect AdCloseButtonRect();
/// Star n (1..5) of the rating dialog, and its "Not now" button.
Rect ReviewStarRect(int n);
Rect ReviewNotNowRect();

}  // namespace engine
