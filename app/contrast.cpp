#include "app/contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace pelkin {
namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor blend(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

// Enabled captions aim higher than the minimum, so that the disabled grey near
// the minimum reads as plainly dimmer. The blue aims lower than the digits: at
// 7:1 on a dark key any blue is nearly white.
constexpr double enabledContrast = 7.0;
constexpr double blueContrast = 6.5;
constexpr double disabledContrast = 4.6;

} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkPalette(const QPalette& palette)
{
    return relativeLuminance(palette.color(QPalette::Active, QPalette::Window)) < 0.18;
}

QColor legibleOn(const QColor& wanted, const QColor& background, double minimum)
{
    if (contrastRatio(wanted, background) >= minimum)
        return wanted.toRgb();
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor& pole = contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    constexpr int steps = 64;
    for (int step = 1; step < steps; ++step) {
        const QColor candidate = blend(wanted, pole, double(step) / steps);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate;
    }
    return pole;
}

QColor legibleBlueOn(const QColor& background, double minimum)
{
    constexpr float skyBlue = 210.0F / 360.0F;
    constexpr int steps = 100;
    for (int step = 0; step <= steps; ++step) {
        const QColor candidate = QColor::fromHsvF(skyBlue, 1.0F - float(step) / steps, 1.0F);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate.toRgb();
    }
    return legibleOn(QColor(Qt::white), background, minimum);
}

KeyColours keyColours(const QPalette& palette)
{
    if (!isDarkPalette(palette))
        return {QColor(Qt::blue), palette.color(QPalette::Active, QPalette::ButtonText),
                palette.color(QPalette::Active, QPalette::Mid)};
    // Styles shade a key up to a quarter lighter than the palette's button
    // colour; a light caption must hold against the lightest part.
    const QColor key = palette.color(QPalette::Active, QPalette::Button).lighter(125);
    return {legibleBlueOn(key, blueContrast),
            legibleOn(palette.color(QPalette::Active, QPalette::ButtonText), key, enabledContrast),
            legibleOn(QColor::fromHslF(0, 0, key.lightnessF()), key, disabledContrast)};
}

} // namespace pelkin
