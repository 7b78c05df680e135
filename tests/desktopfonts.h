#pragma once

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace pelkin::test {

// The desktops' interface fonts, each with the Debian package that installs it.
// The window tests read them through a fontconfig of their own
// (tests/fonts.conf.in), whose default sans-serif is the first.
struct DesktopFamily {
    const char* name;
    const char* family;
    const char* package;
};

inline constexpr DesktopFamily desktopFamilies[] = {
    {"DejaVu", "DejaVu Sans", "fonts-dejavu-core"},
    {"Noto", "Noto Sans", "fonts-noto-core"},
    {"Cantarell", "Cantarell", "fonts-cantarell"},
    {"Liberation", "Liberation Sans", "fonts-liberation2 (on Debian 13 fonts-liberation)"},
};

// A desktop's text size: points of its own, or Qt's default, times a large-text factor.
struct DesktopSize {
    const char* name;
    double points;
    double factor;
};

inline constexpr DesktopSize desktopSizes[] = {
    {"QtDefault", 0, 1},
    {"Gnome11pt", 11, 1},
    {"Kde10pt", 10, 1},
    {"LargeText", 0, 1.25},
};

// The size the forms were drawn in, Qt's own default; a desktop's theme may set another.
inline constexpr DesktopSize drawnSize{"Drawn", 9, 1};

// Failures name the row, not its bytes.
inline void PrintTo(const DesktopFamily& family, std::ostream* out)
{
    *out << family.family;
}

inline void PrintTo(const DesktopSize& size, std::ostream* out)
{
    *out << size.name;
}

using DesktopFont = std::tuple<DesktopFamily, DesktopSize>;

inline auto everyDesktopFont()
{
    return ::testing::Combine(::testing::ValuesIn(desktopFamilies), ::testing::ValuesIn(desktopSizes));
}

inline std::string desktopFontName(const ::testing::TestParamInfo<DesktopFont>& row)
{
    return std::string(std::get<0>(row.param).name) + '_' + std::get<1>(row.param).name;
}

// Why `family` cannot be shown here, or nothing when it can.
inline std::string missingFamily(const DesktopFamily& family)
{
    QFont wanted;
    wanted.setFamilies({QString::fromLatin1(family.family)});
    const QString found = QFontInfo(wanted).family();
    if (found == QLatin1String(family.family))
        return {};
    return std::string(family.family) + " is not installed (Debian package " + family.package +
        "); fontconfig gave " + found.toStdString();
}

// The application font as a desktop's theme sets it, for one test. Set it
// before the windows are made, as the theme does before the program's first.
class DesktopFontScope {
public:
    // Nothing when set, else why it cannot be.
    std::string set(const DesktopFont& font)
    {
        const auto& [family, size] = font;
        if (std::string missing = missingFamily(family); !missing.empty())
            return missing;
        saved_ = QApplication::font();
        QFont chosen = saved_;
        chosen.setFamilies({QString::fromLatin1(family.family)});
        chosen.setPointSizeF((size.points > 0 ? size.points : saved_.pointSizeF()) * size.factor);
        QApplication::setFont(chosen);
        set_ = true;
        return {};
    }

    void restore()
    {
        if (set_)
            QApplication::setFont(saved_);
        set_ = false;
    }

    ~DesktopFontScope() { restore(); }

    DesktopFontScope() = default;
    DesktopFontScope(const DesktopFontScope&) = delete;
    DesktopFontScope& operator=(const DesktopFontScope&) = delete;

private:
    QFont saved_;
    bool set_ = false;
};

} // namespace pelkin::test
