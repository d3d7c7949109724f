/*
 * Checks encoding, decoding and cropping of images in memory. Small synthetic pictures go through
 * the PNG and JPEG encoders and back: PNG must return the exact pixels, JPEG only something close.
 * Hand-built PNGs cover the colour types the decoder converts to RGB or RGBA. Truncated, altered
 * and oversized files must give an error or a well-formed image, and the crop tests compare pixels
 * with the source.
 */
#include "engine/io/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/io/png_builder.h"

namespace qr {
namespace {

using Bytes = std::vector<std::uint8_t>;
using qr::testing::BuildPng;
using qr::testing::PngSpec;

// Every byte differs from its neighbours, so a misplaced row or channel shows.
Image Pattern(int width, int height, int channels) {
    // Pixels are stored row by row from the top, channels side by side. The cast wraps values at
    // 256, which is fine because only equality matters.
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                image.pixels.push_back(static_cast<std::uint8_t>(x * 37 + y * 11 + c * 70 + x * y));
    return image;
}

// JPEG is lossy; a smooth picture comes back close.
Image Gradient(int width, int height, int channels) {
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Scales by the full width, so values stay below 255: at width 60 the last column
            // gives 59 * 255 / 60 = 250.
            const std::uint8_t rgba[] = {static_cast<std::uint8_t>(x * 255 / width),
                                         static_cast<std::uint8_t>(y * 255 / height), 128, 77};
            // Copies only the first channels bytes, so a three-channel image gets no alpha.
            image.pixels.insert(image.pixels.end(), rgba, rgba + channels);
        }
    return image;
}

// Averages the difference per colour value on the 0 to 255 scale and ignores alpha. The loops
// follow the size of a, which must not be empty, and b must be at least as large.
double MeanRgbError(const Image& a, const Image& b) {
    double total = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                total += std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
    return total / (a.width * a.height * 3.0);
}

TEST(ImagePng, RoundTripIsExact) {
    for (int channels : {3, 4}) {
        // Odd sizes, a single pixel and a wide flat picture would show mistakes in row length or
        // in swapped width and height.
        for (auto [width, height] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{128, 3}}) {
            SCOPED_TRACE(::testing::Message() << width << "x" << height << "x" << channels);
            const Image original = Pattern(width, height, channels);
            auto encoded = EncodePng(original);
            ASSERT_TRUE(encoded.Ok()) << encoded.Error();
            auto decoded = DecodePng(encoded.Value());
            ASSERT_TRUE(decoded.Ok()) << decoded.Error();
            EXPECT_EQ(decoded->width, width);
            EXPECT_EQ(decoded->height, height);
            EXPECT_EQ(decoded->channels, channels);
            EXPECT_EQ(decoded->pixels, original.pixels);
        }
    }
}

TEST(ImageJpeg, RoundTripKeepsSizeAndIsClose) {
    for (int channels : {3, 4}) {  // alpha is dropped on encoding
        SCOPED_TRACE(channels);
        const Image original = Gradient(60, 80, channels);
        auto encoded = EncodeJpeg(original);
        ASSERT_TRUE(encoded.Ok()) << encoded.Error();
        auto decoded = DecodeJpeg(encoded.Value());
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(decoded->width, 60);
        EXPECT_EQ(decoded->height, 80);
        EXPECT_EQ(decoded->channels, 3);
        EXPECT_TRUE(decoded->Valid());
        EXPECT_LT(MeanRgbError(original, decoded.Value()), 3.0);
    }
}

TEST(ImageJpeg, QualityTradesSizeForFidelity) {
    // The busy pattern is used here because a smooth gradient compresses well at either quality
    // and would show less difference.
    const Image original = Pattern(64, 64, 3);
    auto low = EncodeJpeg(original, 10);
    auto high = EncodeJpeg(original, 95);
    // A quality beyond the range is accepted and limited, not refused, so the file is at least as
    // large as at 95.
    auto clamped = EncodeJpeg(original, 1000);
    ASSERT_TRUE(low.Ok() && high.Ok() && clamped.Ok());
    EXPECT_LT(low->size(), high->size());
    EXPECT_GE(clamped->size(), high->size());
    EXPECT_LT(MeanRgbError(original, DecodeJpeg(high.Value()).Value()),
              MeanRgbError(original, DecodeJpeg(low.Value()).Value()));
}

// One hand-built PNG with the channels and pixels it must decode to. PrintTo makes GoogleTest show
// the name of a failing case in place of its raw contents.
struct PngConversionCase {
    const char* name;
    PngSpec spec;
    int channels;
    Bytes pixels;
    friend void PrintTo(const PngConversionCase& c, std::ostream* out) { *out << c.name; }
};

class ImagePngConversion : public ::testing::TestWithParam<PngConversionCase> {};

TEST_P(ImagePngConversion, DecodesToRgbOrRgba) {
    const auto& param = GetParam();
    auto decoded = DecodePng(BuildPng(param.spec));
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded->width, static_cast<int>(param.spec.width));
    EXPECT_EQ(decoded->height, static_cast<int>(param.spec.height));
    EXPECT_EQ(decoded->channels, param.channels);
    EXPECT_EQ(decoded->pixels, param.pixels);
}

// A spec lists width, height, bit depth, colour type, raw samples, palette and transparency. Grey1
// packs pixels from the top bit, so 101 gives white, black, white. Palette samples {1, 0} pick the
// second colour, then the first. The single transparency byte makes entry 0 clear, and entry 1,
// having none, stays opaque. For RGB the transparency holds one colour as 16-bit values: 0,1 0,2
// 0,3 is (1, 2, 3), so only the pixel of that colour gets alpha 0.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImagePngConversion,
    ::testing::Values(
        PngConversionCase{"Grey8", {2, 1, 8, 0, {0, 200}, {}, {}}, 3, {0, 0, 0, 200, 200, 200}},
        PngConversionCase{
            "Grey1", {3, 1, 1, 0, {0b10100000}, {}, {}}, 3, {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        PngConversionCase{
            "GreyAlpha", {2, 1, 8, 4, {10, 255, 90, 0}, {}, {}}, 4, {10, 10, 10, 255, 90, 90, 90, 0}},
        PngConversionCase{"Palette", {2, 1, 8, 3, {1, 0}, {1, 2, 3, 4, 5, 6}, {}}, 3, {4, 5, 6, 1, 2, 3}},
        PngConversionCase{"PaletteWithTransparency",
                          {2, 1, 8, 3, {1, 0}, {1, 2, 3, 4, 5, 6}, {0}},
                          4,
                          {4, 5, 6, 255, 1, 2, 3, 0}},
        PngConversionCase{"RgbWithTransparentColour",
                          {2, 1, 8, 2, {9, 8, 7, 1, 2, 3}, {}, {0, 1, 0, 2, 0, 3}},
                          4,
                          {9, 8, 7, 255, 1, 2, 3, 0}},
        PngConversionCase{"Rgb16Extremes",
                          {2, 1, 16, 2, {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255}, {}, {}},
                          3,
                          {0, 255, 0, 255, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// The size must not exceed the length of the input, as the end iterator is not checked.
Bytes Truncated(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + size);
}

TEST(ImageDecode, TruncatedFilesAreErrors) {
    const Bytes png = EncodePng(Pattern(16, 16, 4)).Value();
    const Bytes jpeg = EncodeJpeg(Gradient(16, 16, 3)).Value();
    for (const Bytes* file : {&png, &jpeg}) {
        // The closing IEND chunk takes 12 bytes, so keeping size − 13 also cuts the last checksum
        // byte of the chunk before it. For JPEG, size − 1 splits the two-byte end marker.
        const std::size_t size = file->size();
        // Cut anywhere up to the end of the pixel data. (A PNG missing only its empty IEND trailer still
        // holds every pixel, CRC-checked, and is accepted.)
        for (std::size_t keep :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{30}, size / 2,
              size - 20, file == &jpeg ? size - 1 : size - 13}) {
            SCOPED_TRACE(::testing::Message()
                         << (file == &png ? "png" : "jpeg") << " kept " << keep << "/" << size);
            auto decoded = DecodeImage(Truncated(*file, keep));
            EXPECT_FALSE(decoded.Ok());
            EXPECT_FALSE(decoded.Error().empty());
        }
    }
}

// Byte ranges of the PNG's critical chunks before IEND (IHDR, PLTE, IDAT): every byte there is covered by
// a CRC or decides the layout, so flipping any of them must be refused. Ancillary chunks (sRGB) with a bad
// CRC are skipped by libpng, and IEND is never needed.
std::vector<std::pair<std::size_t, std::size_t>> CriticalPngRanges(const Bytes& png) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // Starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte CRC, hence 12 bytes besides the data. With its 13 data bytes, IHDR spans 8 to 33 and
    // the next chunk starts at 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length is stored high byte first and counts the data alone.
        const std::size_t length =
            std::size_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        // PNG marks a critical chunk by an upper-case first letter in its type.
        const bool critical = png[at + 4] >= 'A' && png[at + 4] <= 'Z';
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IEND") break;
        // The end is exclusive, one past the CRC.
        if (critical) ranges.emplace_back(at, at + 12 + length);
        at += 12 + length;
    }
    return ranges;
}

TEST(ImageDecode, CorruptBytesNeverYieldAMalformedImage) {
    const Bytes png = EncodePng(Pattern(16, 16, 3)).Value();
    const Bytes jpeg = EncodeJpeg(Pattern(16, 16, 3)).Value();
    const auto critical = CriticalPngRanges(png);
    // Expects at least IHDR and one IDAT; with no ranges found, the check on critical bytes below
    // would pass without testing anything.
    ASSERT_GE(critical.size(), 2u);
    for (const Bytes* file : {&png, &jpeg}) {
        // The first two bytes are left alone. In the PNG, offsets 2 to 7 belong to the signature,
        // outside the critical ranges, so they are held only to the general rule.
        for (std::size_t at = 2; at < file->size(); ++at) {
            Bytes broken = *file;
            // XOR with a non-zero mask changes the byte whatever its value, so no pass tests an
            // intact file.
            broken[at] ^= 0x5a;
            auto decoded = DecodeImage(broken);
            // JPEG pixel data carries no checksum, so a changed byte may still decode, to a
            // different picture. What is required then is that size, channels and pixel count
            // agree.
            if (decoded.Ok()) {
                EXPECT_TRUE(decoded->Valid()) << "flip at " << at;
            } else {
                EXPECT_FALSE(decoded.Error().empty());
            }
            if (file != &png) continue;
            for (auto [begin, end] : critical) {
                if (at >= begin && at < end) {
                    EXPECT_FALSE(decoded.Ok()) << "flip at " << at;
                }
            }
        }
    }
}

TEST(ImageDecode, OversizedHeadersAreRefusedBeforeAllocating) {
    // Either would need gigabytes if the decoder allocated from the header before checking it.
    PngSpec huge{100000, 100000, 8, 6, {1, 2, 3, 4}, {}, {}};
    // At four bytes per pixel this header asks for 100000 * 100000 * 4 bytes, 40 GB, while the
    // file holds only a few bytes of data.
    auto png = DecodePng(BuildPng(huge));
    ASSERT_FALSE(png.Ok());
    // The message is checked as well, since the missing pixel data would also make decoding fail,
    // for another reason.
    EXPECT_NE(png.Error().find("larger than the limit"), std::string::npos) << png.Error();

    Bytes jpeg = EncodeJpeg(Gradient(16, 16, 3)).Value();
    // Finds the baseline frame header, marker ff c0, starting after the two-byte start marker. Its
    // height is at offset 5 and its width at offset 7, two bytes each, so offset 8 must still lie
    // inside the file.
    std::size_t sof = 2;
    while (sof + 8 < jpeg.size() && !(jpeg[sof] == 0xff && jpeg[sof + 1] == 0xc0))
        ++sof;
    ASSERT_LT(sof + 8, jpeg.size());
    for (std::size_t at : {sof + 5, sof + 7}) {  // height, then width: 60000 each
        // JPEG stores sizes high byte first: 60000 is 0xea60, written as ea and then 60.
        jpeg[at] = 60000 >> 8;
        jpeg[at + 1] = 60000 & 0xff;
    }
    auto decodedJpeg = DecodeJpeg(jpeg);
    ASSERT_FALSE(decodedJpeg.Ok());
    EXPECT_NE(decodedJpeg.Error().find("larger than the limit"), std::string::npos) << decodedJpeg.Error();

    // The byte limit applies too, whatever the sides.
    ImageLimits tight{4096, 4096, 1000};
    // 20 * 20 * 3 is 1200 bytes, over the limit of 1000, though the sides are far below 4096; 10 *
    // 10 * 3 is 300 and passes.
    EXPECT_FALSE(DecodePng(EncodePng(Pattern(20, 20, 3)).Value(), tight).Ok());
    EXPECT_TRUE(DecodePng(EncodePng(Pattern(10, 10, 3)).Value(), tight).Ok());
    EXPECT_FALSE(DecodeJpeg(EncodeJpeg(Pattern(20, 20, 3)).Value(), tight).Ok());
}

TEST(ImageDecode, SniffsTheFormat) {
    // DecodeImage is told no format and has to recognise it from the bytes.
    auto png = DecodeImage(EncodePng(Pattern(3, 2, 4)).Value());
    ASSERT_TRUE(png.Ok()) << png.Error();
    EXPECT_EQ(png->channels, 4);
    auto jpeg = DecodeImage(EncodeJpeg(Pattern(3, 2, 3)).Value());
    ASSERT_TRUE(jpeg.Ok()) << jpeg.Error();
    EXPECT_EQ(jpeg->width, 3);

    // Neither a signature of another format nor empty input may be taken for a picture; both come
    // back as errors.
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    EXPECT_FALSE(DecodeImage(Bytes(gif.begin(), gif.end())).Ok());
    EXPECT_FALSE(DecodeImage({}).Ok());
}

TEST(ImageEncode, InvalidImagesAreErrors) {
    // Each image breaks one rule: a channel count of 2 with a matching 8 bytes, 11 bytes where 2 *
    // 2 * 3 = 12 are needed, and a width of 0.
    Image twoChannels{2, 2, 2, Bytes(8)};
    Image shortPixels{2, 2, 3, Bytes(11)};
    Image noSize{0, 4, 3, {}};
    for (const Image* image : {&twoChannels, &shortPixels, &noSize}) {
        EXPECT_FALSE(EncodePng(*image).Ok());
        EXPECT_FALSE(EncodeJpeg(*image).Ok());
        // The rectangle lies inside the first two images, so there the refusal comes from the
        // image and not from the crop.
        EXPECT_FALSE(Crop(*image, 0, 0, 1, 1).Ok());
    }
}

// The expected values give the part of the source that remains after clipping, in source
// coordinates.
struct CropCase {
    int x, y, width, height;
    int expectX, expectY, expectWidth, expectHeight;  // expectWidth 0: an error
};

TEST(ImageCrop, ClipsToThePicture) {
    const Image source = Pattern(10, 8, 4);
    // Clipping moves the edges and does not shift the rectangle: from x = −3, a width of 5 ends at
    // 2, so 2 columns remain. In the last case 2147483000 + 2000 passes the largest 32-bit int,
    // 2147483647, so the right edge cannot be worked out in plain int.
    const CropCase cases[] = {
        {2, 3, 4, 2, 2, 3, 4, 2},              // inside
        {0, 0, 10, 8, 0, 0, 10, 8},            // whole
        {7, 6, 10, 10, 7, 6, 3, 2},            // runs off the bottom-right
        {-3, -2, 5, 4, 0, 0, 2, 2},            // starts above-left
        {10, 0, 2, 2, 0, 0, 0, 0},             // just right of the picture
        {0, 0, 0, 5, 0, 0, 0, 0},              // empty
        {-5, 0, -1, 3, 0, 0, 0, 0},            // negative size
        {2147483000, 0, 2000, 2, 0, 0, 0, 0},  // x + width overflows int
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        auto cropped = Crop(source, c.x, c.y, c.width, c.height);
        if (c.expectWidth == 0) {
            EXPECT_FALSE(cropped.Ok());
            // A failed crop holds no image, so the checks below must not be reached.
            continue;
        }
        ASSERT_TRUE(cropped.Ok()) << cropped.Error();
        ASSERT_EQ(cropped->width, c.expectWidth);
        ASSERT_EQ(cropped->height, c.expectHeight);
        ASSERT_TRUE(cropped->Valid());
        // Compares all four channels of each pixel with the source, which would reveal a wrong row
        // offset even where the size is right.
        for (int y = 0; y < c.expectHeight; ++y)
            for (int x = 0; x < c.expectWidth; ++x)
                ASSERT_EQ(0,
                          std::memcmp(cropped->Pixel(x, y), source.Pixel(c.expectX + x, c.expectY + y), 4));
    }
}

TEST(ImageCrop, FromBottomLeftTakesAtMostTheRequestedCorner) {
    // A 300x200 avatar shows its bottom-left 128x128; a 64x64 one shows whole.
    const Image wide = Pattern(300, 200, 3);
    // Rows count from the top, so the bottom 128 of 200 start at row 200 − 128 = 72 and end at
    // 199; columns start at 0.
    auto corner = CropFromBottomLeft(wide, 128, 128);
    ASSERT_TRUE(corner.Ok());
    EXPECT_EQ(corner->width, 128);
    EXPECT_EQ(corner->height, 128);
    EXPECT_EQ(0, std::memcmp(corner->Pixel(0, 0), wide.Pixel(0, 72), 3));
    EXPECT_EQ(0, std::memcmp(corner->Pixel(127, 127), wide.Pixel(127, 199), 3));

    const Image small = Pattern(64, 64, 4);
    // A picture smaller than the request is returned whole, neither padded nor scaled up.
    auto whole = CropFromBottomLeft(small, 128, 128);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole->pixels, small.pixels);
}

}  // namespace
}  // namespace qr
