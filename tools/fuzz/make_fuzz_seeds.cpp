// Writes the fuzzers' seed corpus: a few tiny PNG and JPEG files of the kinds the decoders meet, made with
// the game's own encoders plus libpng/libjpeg directly for the variants those never write (grey, 16-bit,
// progressive, restart markers); for the text formats the game's real files: the track (assets/track), the
// text tables (assets/l10n) and the screenshot scripts (each folder of docs/screenshots), with a script that
// uses every command; and the score server's forms as the game sends them. Usage: make_fuzz_seeds OUT_DIR
//   -> OUT_DIR/fuzz_png_decode/*.png, OUT_DIR/fuzz_jpeg_decode/*.jpg, OUT_DIR/fuzz_track_content/*.txt,
//      OUT_DIR/fuzz_text_table/*.txt, OUT_DIR/fuzz_script_format/*.txt and OUT_DIR/fuzz_score_form/*.txt
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/io/image.h"
#include "engine/io/paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

qr::Image Pattern(int width, int height, int channels) {
    qr::Image image{width, height, channels, {}};
    for (int i = 0; i < width * height * channels; ++i)
        image.pixels.push_back(static_cast<std::uint8_t>(i * 29));
    return image;
}

bool Save(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes PngWithFormat(int width, int height, png_uint_32 format) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = format;
    Bytes pixels(PNG_IMAGE_SIZE(png));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 53);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// libjpeg's default error handler exits the process, which is fine for a build tool.
Bytes JpegVariant(int width, int height, bool grey, bool progressive, unsigned restartInterval) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 60, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    info.restart_interval = restartInterval;
    jpeg_start_compress(&info, TRUE);
    const qr::Image pixels = Pattern(width, height, info.input_components);
    while (info.next_scanline < info.image_height) {
        auto* row =
            const_cast<JSAMPLE*>(pixels.pixels.data() + info.next_scanline * width * info.input_components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Copies every regular file in `from` named *`extension` into `to` as "<prefix><name>"; the number copied.
int CopySeeds(const std::filesystem::path& from, const char* extension, const std::filesystem::path& to,
              const std::string& prefix = {}) {
    std::error_code error;
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        std::filesystem::copy_file(entry.path(), to / (prefix + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing, error);
        copied += error ? 0 : 1;
    }
    return copied;
}

// A script with every command and form, so the fuzzer starts from all of the grammar.
constexpr const char* kEveryCommandScript =
    "# every command\n"
    "scene MainGame 10\n"
    "at 0.5 tap\n"
    "tap 10 20   # a point\n"
    "doubletap 240 400\n"
    "swipe left\nswipe right 80\nswipe up\nswipe down 800\n"
    "back\n"
    "press Canvas/ContainUIMenu/ButtonSetting\n"
    "shot menu-1\n"
    "shown Canvas/Dialogs/MesSetting 5\n"
    "type Mia Rose\n"
    "wait 0.25\n"
    "at 3\n"
    "run 60\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto pngDir = root / "fuzz_png_decode";
    const auto jpegDir = root / "fuzz_jpeg_decode";
    std::filesystem::create_directories(pngDir);
    std::filesystem::create_directories(jpegDir);

    const std::pair<const char*, Bytes> pngs[] = {
        {"rgb.png", qr::EncodePng(Pattern(4, 3, 3)).ValueOr({})},
        {"rgba.png", qr::EncodePng(Pattern(5, 5, 4)).ValueOr({})},
        {"pixel.png", qr::EncodePng(Pattern(1, 1, 3)).ValueOr({})},
        {"grey.png", PngWithFormat(3, 3, PNG_FORMAT_GRAY)},
        {"grey-alpha.png", PngWithFormat(2, 4, PNG_FORMAT_GA)},
        {"rgb16.png", PngWithFormat(3, 2, PNG_FORMAT_LINEAR_RGB)},
    };
    const std::pair<const char*, Bytes> jpegs[] = {
        {"rgb.jpg", qr::EncodeJpeg(Pattern(8, 8, 3)).ValueOr({})},
        {"odd-size-low.jpg", qr::EncodeJpeg(Pattern(17, 9, 3), 20).ValueOr({})},
        {"from-rgba.jpg", qr::EncodeJpeg(Pattern(6, 10, 4), 90).ValueOr({})},
        {"grey.jpg", JpegVariant(8, 8, true, false, 0)},
        {"progressive.jpg", JpegVariant(16, 16, false, true, 0)},
        {"restarts.jpg", JpegVariant(24, 16, false, false, 1)},
    };
    int failures = 0;
    for (const auto& [name, bytes] : pngs)
        failures += bytes.empty() || !Save(pngDir / name, bytes);
    for (const auto& [name, bytes] : jpegs)
        failures += bytes.empty() || !Save(jpegDir / name, bytes);
    // The score server's forms as the game sends them.
    const auto formDir = root / "fuzz_score_form";
    std::filesystem::create_directories(formDir);
    const std::pair<const char*, std::string> forms[] = {
        {"post.txt",
         "table=useZephtrack&idUser=0a1b2c3d&name=Ann+Lee&avatar=https%3A%2F%2Fexample.org%2Fa.png"
         "&score=1200&country=US&win=1&lose=0&fail=2"},
        {"country.txt", "table=useZephtrack&limit=30&country=CN"},
        {"world.txt", "table=useZephtrack&limit=30"},
        {"missions.txt", "table=MissionsoMav"},
        {"name-utf8.txt", "table=useZephtrack&idUser=ab&score=5&name=%E6%97%A5%E6%9C%AC%3B%0A%C2%85"},
    };
    for (const auto& [name, text] : forms)
        failures += !Save(formDir / name, Bytes(text.begin(), text.end()));

    const std::filesystem::path assets = qr::Paths::AssetsDir();
    const auto trackDir = root / "fuzz_track_content";
    const auto tableDir = root / "fuzz_text_table";
    const auto scriptDir = root / "fuzz_script_format";
    for (const auto& dir : {trackDir, tableDir, scriptDir})
        std::filesystem::create_directories(dir);
    // Each kind needs at least one real file, or the assets were not found.
    failures += CopySeeds(assets / "track", ".txt", trackDir) +
                    CopySeeds(assets / "track" / "segments", ".txt", trackDir, "segments-") ==
                0;
    failures += CopySeeds(assets / "l10n", ".txt", tableDir) == 0;
    // The screenshot scripts, one folder of them per part of the game.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(assets.parent_path() / "docs" / "screenshots", error))
        if (entry.is_directory())
            CopySeeds(entry.path(), ".txt", scriptDir, entry.path().filename().string() + "-");
    const std::string script = kEveryCommandScript;
    failures += !Save(scriptDir / "every-command.txt", Bytes(script.begin(), script.end()));
    if (failures) std::fprintf(stderr, "make_fuzz_seeds: %d seed files could not be made\n", failures);
    return failures ? 1 : 0;
}
