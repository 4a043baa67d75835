// The blue pill: a capsule with a vertical gradient, a glossy upper half, a
// dark rim and soft (anti-aliased) edges against whatever lies beneath it.
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace setup::win {
namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }

// Signed distance from the capsule's outline (negative inside).
float capsuleDistance(float x, float y, float width, float height) {
    // The distance is taken to the nearest point on the line joining the centres of the two round
    // ends, less the radius. In a 100 by 20 capsule the point (50, 1) lies 9 from that line,
    // giving -9. The width must not be below the height, because std::clamp needs its bounds in
    // order.
    const float radius = height / 2.0f;
    const float centreY = height / 2.0f;
    const float nearestX = std::clamp(x, radius, width - radius);
    return std::hypot(x - nearestX, y - centreY) - radius;
}

}  // namespace

std::uint32_t opaquePixelAvoiding(int red, int green, int blue, COLORREF key) {
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    // One step of blue is enough to differ from the key; at 0 it steps up, since it cannot go
    // down.
    if (RGB(red, green, blue) == key) blue = blue == 0 ? 1 : blue - 1;
    return 0xFF000000u | (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
           static_cast<std::uint32_t>(blue);
}

void drawButtonPicture(DibSurface& picture, COLORREF key) {
    if (!picture.valid()) return;
    const int width = picture.width();
    const int height = picture.height();
    std::uint32_t* pixels = picture.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float distance = capsuleDistance(px, py, static_cast<float>(width), static_cast<float>(height));
            // The edge is spread over one pixel: a centre 0.5 inside is fully covered, one on the
            // outline half, one 0.5 outside not at all.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                pixels[y * width + x] = 0;
                continue;
            }
            const float down = py / static_cast<float>(height);
            float red = mix(110.0f, 12.0f, down);
            float green = mix(170.0f, 52.0f, down);
            float blue = mix(255.0f, 150.0f, down);
            // Gloss: the upper half catches the light, fading toward the middle.
            if (py < height * 0.5f && distance < -2.0f) {
                // The gloss falls from nearly 0.45 at the top to 0 at the middle, so no seam shows
                // there. The -2 limit keeps it off the rim, which starts at -1.5.
                const float gloss = 0.45f * (1.0f - py / (height * 0.5f));
                red = mix(red, 255.0f, gloss);
                green = mix(green, 255.0f, gloss);
                blue = mix(blue, 255.0f, gloss);
            }
            // The rim.
            if (distance > -1.5f) {
                const float rim = std::clamp((distance + 1.5f) / 1.5f, 0.0f, 1.0f);
                red = mix(red, 8.0f, rim);
                green = mix(green, 24.0f, rim);
                blue = mix(blue, 96.0f, rim);
            }
            const std::uint32_t colour = opaquePixelAvoiding(static_cast<int>(std::lround(red)),
                                                             static_cast<int>(std::lround(green)),
                                                             static_cast<int>(std::lround(blue)), key);
            // Premultiplied by the coverage.
            const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0f));
            // Adding 127 rounds the division to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            // At alpha 255 the channel is unchanged, so fully covered pixels still differ from the
            // key.
            auto scaled = [&](int shift) { return (((colour >> shift) & 0xFF) * alpha + 127) / 255; };
            pixels[y * width + x] = (alpha << 24) | (scaled(16) << 16) | (scaled(8) << 8) | scaled(0);
        }
    }
}

}  // namespace setup::win
