// The photograph of the window, painted by numbers: a night sky with stars,
// red fireworks bursting over a city skyline with lit windows, and the city's
// reflection in dark water below. Every random choice comes from one number
// generator started from the same value, so the picture is the same on every run.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "control_ids.h"
#include "pictures.h"
#include "window_layout.h"

namespace setup::win {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a + (b + a * -1.0f) * t; }

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}
    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    Rgb get(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) at(x, y) = c;
    }
    // Adds light: a soft round spot of the given colour and radius. The
    // Gaussian's weight is the product of one across and one down, so each
    // row and column needs its exponential once.
    void glow(float cx, float cy, float radius, Rgb colour) {
        const int reach = static_cast<int>(std::ceil(radius * 2.5f));
        const int x0 = static_cast<int>(std::floor(cx));
        const int y0 = static_cast<int>(std::floor(cy));
        const float spread = 2.0f * radius * radius;
        const auto weightAt = [spread](int pixel, float centre) {
            const float d = static_cast<float>(pixel) + 0.5f - centre;
            return std::exp(-(d * d) / spread);
        };
        const int left = std::max(x0 - reach, 0);
        const int right = std::min(x0 + reach, width_ - 1);
        if (left > right) return;
        weights_.resize(static_cast<std::size_t>(right - left + 1));
        for (int x = left; x <= right; ++x) weights_[static_cast<std::size_t>(x - left)] = weightAt(x, cx);
        for (int y = std::max(y0 - reach, 0); y <= std::min(y0 + reach, height_ - 1); ++y) {
            const Rgb row = colour * weightAt(y, cy);
            for (int x = left; x <= right; ++x) at(x, y) = at(x, y) + row * weights_[static_cast<std::size_t>(x - left)];
        }
    }

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
    std::vector<float> weights_;  // kept between glows: most are small and many
};

// The same numbers on every run: the standard engine's output is the same with
// every compiler, unlike that of the standard distributions.
class Dice {
public:
    float between(float low, float high) {
        const auto span = static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
        return low + (high - low) * static_cast<float>(engine_() - std::minstd_rand::min()) / span;
    }
    int between(int low, int high) {  // inclusive
        return low + static_cast<int>((engine_() - std::minstd_rand::min()) % static_cast<unsigned>(high - low + 1));
    }
    bool chance(float p) { return between(0.0f, 1.0f) < p; }

private:
    std::minstd_rand engine_{20261215u};
};

constexpr int kHorizon = 206;  // where the buildings stand on the water
constexpr float kPi = 3.14159265f;

void paintSky(Canvas& canvas) {
    const Rgb top{3, 5, 20};
    const Rgb middle{14, 14, 46};
    const Rgb low{74, 26, 52};  // the city's red-brown glow near the horizon
    for (int y = 0; y < kHorizon; ++y) {
        const float t = static_cast<float>(y) / kHorizon;
        const Rgb colour = t < 0.55f ? mix(top, middle, t / 0.55f) : mix(middle, low, (t - 0.55f) / 0.45f);
        for (int x = 0; x < canvas.width(); ++x) canvas.at(x, y) = colour;
    }
}

void paintStars(Canvas& canvas, Dice& dice) {
    for (int i = 0; i < 150; ++i) {
        const int x = dice.between(0, canvas.width() - 1);
        const int y = dice.between(0, 150);
        const float light = dice.between(60.0f, 200.0f);
        canvas.at(x, y) = canvas.at(x, y) + Rgb{light, light, light * 1.1f};
        if (dice.chance(0.15f)) canvas.glow(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.9f, Rgb{40, 40, 50});
    }
}

struct Burst {
    float x, y, radius;
    int rays;
    Rgb colour;
};

void paintFirework(Canvas& canvas, Dice& dice, const Burst& burst) {
    // The rocket's fading trail up from the city.
    for (float y = kHorizon - 20.0f; y > burst.y + burst.radius * 0.3f; y -= 1.0f) {
        const float fade = (kHorizon - y) / (kHorizon - burst.y);
        canvas.glow(burst.x + std::sin(y * 0.08f) * 1.2f, y, 0.6f, Rgb{60, 28, 12} * (fade * 0.5f));
    }
    canvas.glow(burst.x, burst.y, burst.radius * 0.45f, burst.colour * 0.10f);
    for (int ray = 0; ray < burst.rays; ++ray) {
        const float angle = 2.0f * kPi * static_cast<float>(ray) / static_cast<float>(burst.rays) +
                            dice.between(-0.05f, 0.05f);
        const float length = burst.radius * dice.between(0.72f, 1.0f);
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        const int sparks = 22;
        for (int i = 1; i <= sparks; ++i) {
            const float t = static_cast<float>(i) / sparks;
            // Sparks fly out and sink a little under their own weight.
            const float x = burst.x + dx * length * t;
            const float y = burst.y + dy * length * t + 7.0f * t * t;
            const float strength = 0.25f + 0.75f * t * t;
            canvas.glow(x, y, 0.7f, burst.colour * (0.55f * strength));
        }
        // The bright head of each spark.
        const float hx = burst.x + dx * length;
        const float hy = burst.y + dy * length + 7.0f;
        canvas.glow(hx, hy, 0.9f, mix(burst.colour, Rgb{255, 230, 200}, 0.5f) * 0.9f);
    }
    canvas.glow(burst.x, burst.y, 2.2f, Rgb{255, 200, 170} * 0.8f);
}

void paintWindows(Canvas& canvas, Dice& dice, int left, int right, int top, float lit, float brightness) {
    for (int y = top + 4; y < kHorizon - 4; y += 5) {
        for (int x = left + 2; x + 2 <= right - 2; x += 4) {
            if (!dice.chance(lit)) continue;
            const Rgb warm = mix(Rgb{255, 196, 96}, Rgb{255, 240, 190}, dice.between(0.0f, 1.0f)) *
                             (brightness * dice.between(0.55f, 1.0f));
            canvas.set(x, y, warm);
            canvas.set(x + 1, y, warm);
            canvas.set(x, y + 1, warm * 0.8f);
            canvas.set(x + 1, y + 1, warm * 0.8f);
        }
    }
}

void paintBuilding(Canvas& canvas, Dice& dice, int left, int width, int height, Rgb wall, float lit,
                   float brightness) {
    const int right = std::min(left + width, canvas.width() + 8);
    const int top = kHorizon - height;
    for (int y = std::max(top, 0); y < kHorizon; ++y)
        for (int x = std::max(left, 0); x < std::min(right, canvas.width()); ++x) canvas.at(x, y) = wall;
    // Some roofs step back once.
    if (dice.chance(0.35f) && width > 16) {
        const int inset = width / 4;
        const int extra = dice.between(6, 14);
        for (int y = std::max(top - extra, 0); y < top; ++y)
            for (int x = std::max(left + inset, 0); x < std::min(right - inset, canvas.width()); ++x)
                canvas.at(x, y) = wall;
    }
    // Some carry an antenna with a red warning light.
    if (dice.chance(0.3f)) {
        const int x = left + width / 2;
        const int mast = dice.between(8, 16);
        for (int y = top - mast; y < top; ++y) canvas.set(x, y, wall);
        canvas.glow(static_cast<float>(x) + 0.5f, static_cast<float>(top - mast) + 0.5f, 1.0f, Rgb{255, 30, 20} * 0.9f);
    }
    paintWindows(canvas, dice, left, right, top, lit, brightness);
}

void paintSkyline(Canvas& canvas, Dice& dice) {
    // The far row: taller, bluish, dimmer windows.
    for (int x = -6; x < canvas.width();) {
        const int width = dice.between(16, 30);
        const int height = dice.between(50, 120);
        paintBuilding(canvas, dice, x, width, height, Rgb{24, 22, 46}, 0.28f, 0.55f);
        x += width + dice.between(-2, 3);
    }
    // The near row: lower, darker, brighter windows.
    for (int x = -4; x < canvas.width();) {
        const int width = dice.between(14, 34);
        const int height = dice.between(22, 70);
        paintBuilding(canvas, dice, x, width, height, Rgb{9, 9, 18}, 0.4f, 1.0f);
        x += width + dice.between(0, 2);
    }
}

void paintWater(Canvas& canvas) {
    const Rgb deep{3, 6, 20};
    for (int y = kHorizon; y < canvas.height(); ++y) {
        const float depth = static_cast<float>(y - kHorizon) / static_cast<float>(canvas.height() - kHorizon);
        for (int x = 0; x < canvas.width(); ++x) {
            // Mirror the city with small ripples that grow toward the viewer.
            const float ripple = std::sin(static_cast<float>(y) * 1.3f + static_cast<float>(x) * 0.045f) *
                                 (1.0f + 3.0f * depth);
            const int sourceX = x + static_cast<int>(std::lround(ripple));
            const int sourceY = 2 * kHorizon - y - 1;
            const Rgb mirrored = canvas.get(sourceX, sourceY);
            canvas.at(x, y) = mix(mirrored * 0.55f, deep, 0.25f + 0.45f * depth);
        }
    }
    // A thin line of light where the city meets the water.
    for (int x = 0; x < canvas.width(); ++x) canvas.at(x, kHorizon) = canvas.at(x, kHorizon) + Rgb{20, 14, 18};
}

// The colour at a point of the canvas, between its pixels' centres
// (bilinear), for a picture of another size than the canvas.
Rgb sample(const Canvas& canvas, float x, float y) {
    const float left = std::floor(x - 0.5f);
    const float top = std::floor(y - 0.5f);
    const float across = x - 0.5f - left;
    const float down = y - 0.5f - top;
    const int column = static_cast<int>(left);
    const int row = static_cast<int>(top);
    const Rgb upper = mix(canvas.get(column, row), canvas.get(column + 1, row), across);
    const Rgb lower = mix(canvas.get(column, row + 1), canvas.get(column + 1, row + 1), across);
    return mix(upper, lower, down);
}

// std::lround's result (halves away from zero) without its cost, which is
// most of the conversion's under Wine's C library: exact for every float,
// whose sum with one half a double holds without rounding.
int rounded(float value) {
    const double v = value;
    return v < 0 ? -static_cast<int>(0.5 - v) : static_cast<int>(v + 0.5);
}

}  // namespace

void drawBackgroundPicture(DibSurface& picture, COLORREF key) {
    if (!picture.valid()) return;
    // Painted at the design size; at another size the unrounded colours are
    // resampled, so that the photograph keeps its composition at every scale.
    const SIZE design = sizeOf(layoutRow(ids::kBackground).bounds);
    Canvas canvas(design.cx, design.cy);
    Dice dice;
    paintSky(canvas);
    paintStars(canvas, dice);
    const Burst bursts[] = {
        {84.0f, 64.0f, 46.0f, 56, Rgb{255, 40, 30}},
        {272.0f, 50.0f, 40.0f, 48, Rgb{255, 70, 40}},
        {326.0f, 124.0f, 28.0f, 36, Rgb{235, 25, 55}},
        {180.0f, 104.0f, 24.0f, 30, Rgb{255, 55, 45}},
    };
    for (const Burst& burst : bursts) paintFirework(canvas, dice, burst);
    paintSkyline(canvas, dice);
    paintWater(canvas);

    const bool designSize = picture.width() == canvas.width() && picture.height() == canvas.height();
    const float stepX = static_cast<float>(canvas.width()) / static_cast<float>(picture.width());
    const float stepY = static_cast<float>(canvas.height()) / static_cast<float>(picture.height());
    std::uint32_t* pixels = picture.pixels();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = designSize ? canvas.at(x, y)
                                     : sample(canvas, (static_cast<float>(x) + 0.5f) * stepX,
                                              (static_cast<float>(y) + 0.5f) * stepY);
            pixels[y * picture.width() + x] = opaquePixelAvoiding(rounded(c.r), rounded(c.g), rounded(c.b), key);
        }
    }
}

}  // namespace setup::win
