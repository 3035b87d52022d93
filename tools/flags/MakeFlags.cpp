// Writes the nation flag images that the display puts in result lines: one JPEG per nation code,
// drawn from the geometry of each flag, into the folder given as the only argument.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// A flag maps a point of its field (x and y from 0 to 1) to a colour.
using Field = std::function<Rgb(double x, double y)>;

struct Flag {
    const char* nation;
    int width;
    int height;
    Field field;
};

Field VerticalBands(Rgb a, Rgb b, Rgb c) {
    return [=](double x, double) { return x < 1.0 / 3 ? a : x < 2.0 / 3 ? b : c; };
}

Field HorizontalBands(Rgb a, Rgb b, Rgb c) {
    return [=](double, double y) { return y < 1.0 / 3 ? a : y < 2.0 / 3 ? b : c; };
}

Field Halves(Rgb top, Rgb bottom) {
    return [=](double, double y) { return y < 0.5 ? top : bottom; };
}

// Spain's civil flag: red, yellow twice as high, red.
Field SpanishBands(Rgb outer, Rgb inner) {
    return [=](double, double y) { return y < 0.25 || y >= 0.75 ? outer : inner; };
}

// A Nordic cross, measured in heights of the field: the vertical bar's centre from the hoist and
// the bars' half width; Norway's cross carries a second, narrower cross inside it.
Field NordicCross(double aspect, Rgb ground, Rgb cross, double centre, double half, Rgb inner = {},
                  double innerHalf = 0) {
    return [=](double x, double y) {
        const double dx = std::abs(x * aspect - centre);
        const double dy = std::abs(y - 0.5);
        if (dx < innerHalf || dy < innerHalf) {
            return inner;
        }
        return dx < half || dy < half ? cross : ground;
    };
}

// Switzerland: a square red field with a white couped cross.
Field SwissCross(Rgb ground) {
    return [=](double x, double y) {
        const double dx = std::abs(x - 0.5);
        const double dy = std::abs(y - 0.5);
        const bool bar = (dx < 0.09375 && dy < 0.3125) || (dy < 0.09375 && dx < 0.3125);
        return bar ? kWhite : ground;
    };
}

// The Union Flag on a 60 by 30 grid: St Andrew's saltire with St Patrick's counterchanged over it
// (the red lies below the diagonals at the hoist and above them at the fly), then St George's
// cross with its white border.
Field UnionFlag(Rgb blue, Rgb red) {
    return [=](double x, double y) {
        const double gx = x * 60;
        const double gy = y * 30;
        const double dx = std::abs(gx - 30);
        const double dy = std::abs(gy - 15);
        if (dx < 5 || dy < 5) {
            return dx < 3 || dy < 3 ? red : kWhite;
        }
        const bool hoist = gx < 30;
        const bool top = gy < 15;
        // Height above the diagonal through this quarter, measured square to it.
        const double above =
            hoist == top ? (gx - 2 * gy) / std::sqrt(5.0) : (60 - gx - 2 * gy) / std::sqrt(5.0);
        if (std::abs(above) >= 3) {
            return blue;
        }
        const bool redSide = hoist ? above < 0 && above > -2 : above > 0 && above < 2;
        return redSide ? red : kWhite;
    };
}

Field Disc(Rgb ground, Rgb disc, double radiusOfHeight, double aspect) {
    return [=](double x, double y) {
        const double dx = (x - 0.5) * aspect;
        const double dy = y - 0.5;
        return dx * dx + dy * dy < radiusOfHeight * radiusOfHeight ? disc : ground;
    };
}

std::vector<Flag> Flags() {
    const Rgb frBlue{0, 85, 164}, frRed{239, 65, 53};
    const Rgb beYellow{253, 218, 36}, beRed{239, 51, 64};
    const Rgb itGreen{0, 146, 70}, itRed{206, 43, 55};
    const Rgb ieGreen{22, 155, 98}, ieOrange{255, 136, 62};
    const Rgb deRed{221, 0, 0}, deGold{255, 206, 0};
    const Rgb nlRed{174, 28, 40}, nlBlue{33, 70, 139};
    const Rgb atRed{200, 16, 46};
    const Rgb luRed{237, 41, 57}, luBlue{0, 161, 222};
    const Rgb esRed{170, 21, 27}, esYellow{241, 191, 0};
    const Rgb plRed{220, 20, 60};
    const Rgb chRed{218, 41, 28};
    const Rgb seBlue{0, 106, 167}, seYellow{254, 204, 0};
    const Rgb dkRed{200, 16, 46};
    const Rgb noRed{186, 12, 47}, noBlue{0, 32, 91};
    const Rgb fiBlue{0, 47, 108};
    const Rgb jpRed{188, 0, 45};
    const Rgb roBlue{0, 43, 127}, roYellow{252, 209, 22}, roRed{206, 17, 38};
    const Rgb huRed{206, 41, 57}, huGreen{71, 112, 80};
    const Rgb uaBlue{0, 87, 183}, uaYellow{255, 215, 0};
    const Rgb gbBlue{1, 33, 105}, gbRed{200, 16, 46};

    return {
        {"FRA", 120, 80, VerticalBands(frBlue, kWhite, frRed)},
        {"BEL", 120, 80, VerticalBands(kBlack, beYellow, beRed)},
        {"ITA", 120, 80, VerticalBands(itGreen, kWhite, itRed)},
        {"IRL", 120, 60, VerticalBands(ieGreen, kWhite, ieOrange)},
        {"ROU", 120, 80, VerticalBands(roBlue, roYellow, roRed)},
        {"DEU", 120, 72, HorizontalBands(kBlack, deRed, deGold)},
        {"NLD", 120, 80, HorizontalBands(nlRed, kWhite, nlBlue)},
        {"AUT", 120, 80, HorizontalBands(atRed, kWhite, atRed)},
        {"LUX", 120, 72, HorizontalBands(luRed, kWhite, luBlue)},
        {"HUN", 120, 60, HorizontalBands(huRed, kWhite, huGreen)},
        {"ESP", 120, 80, SpanishBands(esRed, esYellow)},
        {"POL", 120, 75, Halves(kWhite, plRed)},
        {"UKR", 120, 80, Halves(uaBlue, uaYellow)},
        {"CHE", 80, 80, SwissCross(chRed)},
        {"SWE", 120, 75, NordicCross(16.0 / 10, seBlue, seYellow, 6.0 / 10, 1.0 / 10)},
        {"DNK", 120, 91, NordicCross(37.0 / 28, dkRed, kWhite, 14.0 / 28, 2.0 / 28)},
        {"NOR", 120, 87, NordicCross(22.0 / 16, noRed, kWhite, 8.0 / 16, 2.0 / 16, noBlue, 1.0 / 16)},
        {"FIN", 120, 73, NordicCross(18.0 / 11, kWhite, fiBlue, 6.5 / 11, 1.5 / 11)},
        {"GBR", 120, 60, UnionFlag(gbBlue, gbRed)},
        {"JPN", 120, 80, Disc(kWhite, jpRed, 0.3, 1.5)},
    };
}

// Four by four samples per pixel keep round and slanted edges smooth.
std::vector<unsigned char> Render(const Flag& flag) {
    constexpr int kSamples = 4;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(flag.width) * flag.height * 3);
    std::size_t at = 0;
    for (int py = 0; py < flag.height; ++py) {
        for (int px = 0; px < flag.width; ++px) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples) / flag.width;
                    const double y = (py + (sy + 0.5) / kSamples) / flag.height;
                    const Rgb c = flag.field(x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            constexpr int kCount = kSamples * kSamples;
            rgb[at++] = static_cast<unsigned char>((r + kCount / 2) / kCount);
            rgb[at++] = static_cast<unsigned char>((g + kCount / 2) / kCount);
            rgb[at++] = static_cast<unsigned char>((b + kCount / 2) / kCount);
        }
    }
    return rgb;
}

bool WriteJpeg(const std::string& path, const Flag& flag) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::vector<unsigned char> rgb = Render(flag);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(flag.width);
    info.image_height = static_cast<JDIMENSION>(flag.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(flag.width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <flags folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const Flag& flag : Flags()) {
        if (!WriteJpeg(folder + "/" + flag.nation + ".jpg", flag)) {
            return 1;
        }
    }
    return 0;
}
