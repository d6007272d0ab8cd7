/*
 * Judges a rendered picture against a stored PNG, or stores it as the new reference when the
 * environment asks for that. The pixel comparison only measures: it yields a count, a share and a
 * largest difference. The golden check then decides, first whether a reference exists, then
 * whether the sizes agree, then whether the share of differing pixels is over the limit. Each of
 * these failures also saves the actual picture under the build folder.
 */
#include "tests/support/GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "vexel/textures/ImageDecoder.h"

namespace nestora::test {

ImageDifference compareImages(const vexel::PixelBuffer& actual, const vexel::PixelBuffer& expected,
                              int tolerance) {
    ImageDifference d;
    // An empty picture never counts as the same size, not even against another empty one, so a
    // drawing that produced nothing cannot pass.
    d.sameSize = actual.width == expected.width && actual.height == expected.height && !actual.empty();
    if (!d.sameSize) {
        d.ratio = 1;
        return d;
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.at(x, y);
            const uint8_t* e = expected.at(x, y);
            // A pixel counts once however many of its channels are off. With tolerance 2, channel
            // differences of 1, 3, 0 and 0 give a worst of 3 and one mismatch, while a worst of
            // exactly 2 is accepted. The largest difference is tracked before the tolerance is
            // applied, so it also covers accepted pixels.
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance) ++d.mismatched;
        }
    }
    // The width is made a double first, so the product is not computed in int. At 768 x 1024 there
    // are 786432 pixels: with the default limit of 0.001, 786 mismatches pass and 787 fail.
    d.ratio = double(d.mismatched) / (double(actual.width) * actual.height);
    return d;
}

::testing::AssertionResult matchesGolden(const vexel::PixelBuffer& actual, const std::string& name,
                                         int tolerance, double maxMismatchRatio) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(NESTORA_SOURCE_DIR) / "tests" / "fixtures" / "golden" / (name + ".png");
    const char* update = std::getenv("NESTORA_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the reference; "0" or an empty value still compares.
    if (update && std::string(update) == "1") {
        fs::create_directories(golden.parent_path());
        std::string error;
        if (!vexel::ImageDecoder::savePng(actual, golden.string(), &error))
            return ::testing::AssertionFailure() << "cannot rewrite " << golden << ": " << error;
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }

    // Called only while a failure message is put together, so a passing comparison writes no file.
    auto writeActual = [&]() {
        const fs::path out = fs::path(NESTORA_BINARY_DIR) / "golden-actual" / (name + ".png");
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        vexel::ImageDecoder::savePng(actual, out.string());
        return out.string();
    };
    const auto expected = vexel::ImageDecoder::decodeFile(golden);
    if (!expected)
        return ::testing::AssertionFailure() << "no golden image " << golden << " (actual written to "
                                             << writeActual() << "; NESTORA_UPDATE_GOLDEN=1 creates it)";
    const ImageDifference d = compareImages(actual, *expected, tolerance);
    // Sizes are judged before the ratio: when they differ no pixel was compared, and the message
    // below would claim 0 pixels at 100%.
    if (!d.sameSize)
        return ::testing::AssertionFailure()
               << name << ": size " << actual.width << "x" << actual.height << " differs from the golden "
               << expected->width << "x" << expected->height << " (actual written to " << writeActual()
               << ")";
    if (d.ratio > maxMismatchRatio)
        return ::testing::AssertionFailure()
               << name << ": " << d.mismatched << " pixels (" << d.ratio * 100 << "%) differ by more than "
               << tolerance << ", up to " << d.largest << " (actual written to " << writeActual() << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace nestora::test
