/*
 * Prepares a player's picture and name for a profile. LoadPictureFile checks the file size, reads
 * and decodes the file under limits, and passes the image to SquarePicture, which crops and
 * averages it down to RGB; ProfilePictureBytes encodes a square of the exact profile size. Picture
 * failures come back as a Result with a message. CleanProfileName is independent of these and
 * walks UTF-8 text one character at a time.
 */
#include "game/services/profile_picture.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace qr {

Result<Image> SquarePicture(const Image& image, int side) {
    if (!image.Valid()) return Result<Image>::Failure("no picture");
    // A 300 x 200 picture gives a cut of 200 with left 50 and top 0, so 50 columns are lost on
    // each side.
    const int cut = std::min(image.width, image.height);
    const int left = (image.width - cut) / 2, top = (image.height - cut) / 2;
    Image out;
    out.width = out.height = side;
    out.channels = 3;
    out.pixels.resize(static_cast<std::size_t>(side) * side * 3);
    // Each output pixel averages the source pixels its square covers (at least one).
    for (int y = 0; y < side; ++y) {
        // Neighbouring spans share their edge, so shrinking neither skips nor repeats a row: with
        // cut 200 and side 128, output row 0 takes source row 0 and output row 1 takes rows 1 and
        // 2. When enlarging, a span can come out empty, and the max then makes it one pixel.
        const int y0 = top + y * cut / side, y1 = std::max(y0 + 1, top + (y + 1) * cut / side);
        for (int x = 0; x < side; ++x) {
            const int x0 = left + x * cut / side, x1 = std::max(x0 + 1, left + (x + 1) * cut / side);
            double sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = image.Pixel(sx, sy);
                    const double alpha = image.channels == 4 ? p[3] / 255.0 : 1.0;
                    // Blending over white: a black pixel with alpha 128 adds 127 to each sum.
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * alpha + 255.0 * (1.0 - alpha);
                }
            const double count = static_cast<double>((y1 - y0) * (x1 - x0));
            std::uint8_t* o = out.pixels.data() + (static_cast<std::size_t>(y) * side + x) * 3;
            // The cast cuts off decimals, so adding 0.5 rounds to nearest: 127.6 becomes 128.
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<std::uint8_t>(std::clamp(sum[c] / count + 0.5, 0.0, 255.0));
        }
    }
    return out;
}

Result<Image> LoadPictureFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return Result<Image>::Failure("no picture file there");
    // Checked before the buffer is allocated, because the buffer takes its size from this number.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxPictureFileBytes) return Result<Image>::Failure("not a picture file");
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read also sets the stream's fail state, so a file that shrank after the size check
    // is refused.
    if (!file) return Result<Image>::Failure("the picture file could not be read");
    // The file cap bounds only the compressed bytes. These limits bound the decoded picture, at
    // four bytes a pixel 256 MiB.
    ImageLimits limits;
    limits.maxWidth = limits.maxHeight = 8192;
    limits.maxBytes = std::size_t{8192} * 8192 * 4;
    auto image = DecodeImage(bytes, limits);
    if (!image) return Result<Image>::Failure(image.Error());
    return SquarePicture(image.Value());
}

Result<std::vector<std::uint8_t>> ProfilePictureBytes(const Image& square) {
    if (square.width != kProfilePictureSide || square.height != kProfilePictureSide)
        return Result<std::vector<std::uint8_t>>::Failure("the picture is not 128 x 128");
    return EncodePng(square);
}

std::string CleanProfileName(std::string_view typed, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    bool space = false;
    for (std::size_t i = 0; i < typed.size() && characters < maxCharacters;) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        // The lead byte's high bits give the length: 0xC3 shifted by 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 gives 0 and counts as broken.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // The length is tested against the end first, so the loop below cannot read past the text.
        bool whole = length > 0 && i + length <= typed.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            // Only one byte is skipped, so a good character right after a broken lead byte is
            // still kept.
            ++i;  // a broken sequence: dropped
            continue;
        }
        const bool blank = length == 1 && (lead < 0x20 || lead == 0x7F || lead == ';' || lead == ' ');
        if (blank) {
            // A blank is only remembered here and written when a visible character follows. Runs
            // therefore shrink to one space and leading blanks vanish: "  a ; b" becomes "a b".
            space = !out.empty();
        } else {
            if (space) {
                out += ' ';
                ++characters;
                space = false;
                if (characters >= maxCharacters) break;
            }
            out.append(typed.substr(i, length));
            ++characters;
        }
        i += length;
    }
    return out;
}

}  // namespace qr
