/*
 * Turns a recipe into files in three stages: fill the SVG templates, render and pack at each scale
 * into memory, then write. Errors gather within the first two stages so that one run can report
 * several, and a stage with errors ends the run before the next begins. A failed render or an
 * atlas that does not fit therefore leaves the disk untouched.
 */
#include "tools/picture-compiler/lib/PictureCompiler.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "tools/picture-compiler/lib/AtlasPacker.h"
#include "tools/picture-compiler/lib/AtlasXml.h"
#include "tools/picture-compiler/lib/FileText.h"
#include "tools/picture-compiler/lib/JpegFile.h"
#include "tools/picture-compiler/lib/PngFile.h"
#include "tools/picture-compiler/lib/SvgRenderer.h"

namespace nestora::art {
namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement containing the placeholder is
    // not expanded again. `from` must not be empty, or the loop would never end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

}  // namespace

std::vector<Scale> PictureCompiler::standardScales() {
    return {{"MD", 0.5}, {"SD", 1.0}, {"HD", 2.0}};
}

bool PictureCompiler::parseScales(const std::string& list, std::vector<Scale>& out, std::string& error) {
    out.clear();
    std::stringstream ss(list);
    std::string key;
    // Keys must match exactly, so a space or a lower-case letter makes a key unknown. The order of
    // the list becomes the order of rendering.
    while (std::getline(ss, key, ',')) {
        bool found = false;
        for (const auto& s : standardScales())
            if (s.key == key) {
                out.push_back(s);
                found = true;
            }
        if (!found) {
            error = "unknown scale " + key + " (use MD, SD, HD)";
            return false;
        }
    }
    return !out.empty();
}

std::string PictureCompiler::atlasFileName(const AtlasSpec& atlas, const Scale& scale) {
    // Without the suffix the name is the same at every scale, so the folder then has to contain
    // {scale} or the scales overwrite each other.
    return atlas.scaleSuffix ? atlas.name + "_" + scale.key : atlas.name;
}

std::string PictureCompiler::atlasFolder(const AtlasSpec& atlas, const Scale& scale) {
    return replaceAll(atlas.folder, "{scale}", scale.key);
}

bool PictureCompiler::run(const ArtRecipe& recipe, const Options& options, std::vector<std::string>& errors,
                          std::vector<std::string>* written) {
    namespace fs = std::filesystem;
    if (!recipe.validate(errors)) return false;

    // Sources are read and filled once; every scale renders the same text.
    std::map<std::string, std::string> sourceCache;
    std::vector<std::string> svgOf(recipe.pictures.size());
    for (size_t i = 0; i < recipe.pictures.size(); ++i) {
        const PictureJob& job = recipe.pictures[i];
        auto it = sourceCache.find(job.source);
        if (it == sourceCache.end()) {
            auto text = FileText::read((fs::path(options.artRoot) / job.source).string());
            if (!text) {
                errors.push_back(job.origin + ": picture " + job.name + ": cannot read " + job.source);
                // The text of this picture stays empty, which is harmless because the check after
                // the loop returns before anything is rendered.
                continue;
            }
            it = sourceCache.emplace(job.source, *text).first;
        }
        std::string error;
        if (!fillTemplate(it->second, job.params, svgOf[i], error))
            errors.push_back(job.origin + ": picture " + job.name + ": " + error);
    }
    if (!errors.empty()) return false;

    struct Output {
        std::string path;
        std::string bytes;
    };
    std::vector<Output> outputs;
    for (const Scale& scale : options.scales) {
        std::map<std::string, std::vector<PackInput>> perAtlas;
        for (const auto& [name, spec] : recipe.atlases) perAtlas[name];
        for (size_t i = 0; i < recipe.pictures.size(); ++i) {
            const PictureJob& job = recipe.pictures[i];
            // A width of 25 at MD is 12.5 and rounds to 13. The minimum of 1 keeps tiny pictures
            // from reaching the renderer with size zero, which it refuses.
            int w = std::max(1, static_cast<int>(std::lround(job.width * scale.factor)));
            int h = std::max(1, static_cast<int>(std::lround(job.height * scale.factor)));
            std::string error;
            auto image = SvgRenderer::render(svgOf[i], w, h, error);
            if (!image) {
                errors.push_back(job.origin + ": picture " + job.name + ": " + error);
                continue;
            }
            image->bleedIntoClear(2);
            if (job.builtin && !options.builtinRoot.empty()) {
                auto bytes = PngFile::encode(*image);
                outputs.push_back({(fs::path(options.builtinRoot) / scale.key / (job.name + ".png")).string(),
                                   std::string(bytes.begin(), bytes.end())});
            }
            // A picture of its own is made once, at its design size, with its borders kept.
            if (!job.file.empty() && scale.factor == 1.0) {
                auto bytes = JpegFile::encode(*image);
                const auto& root = options.filesRoot.empty() ? options.assetRoot : options.filesRoot;
                outputs.push_back(
                    {(fs::path(root) / job.file).string(), std::string(bytes.begin(), bytes.end())});
            }
            // Built-in, file and atlas outputs are independent of each other, so one picture can
            // go to all three.
            if (!job.atlas.empty()) perAtlas[job.atlas].push_back(AtlasPacker::trimmed(job.name, *image));
        }
        for (auto& [name, inputs] : perAtlas) {
            // at() throws for a name missing from recipe.atlases, so an atlas that a picture names
            // must be declared there.
            const AtlasSpec& spec = recipe.atlases.at(name);
            if (inputs.empty()) continue;
            auto page = AtlasPacker::pack(std::move(inputs), spec.maxSize);
            if (!page) {
                errors.push_back("atlas " + name + " does not fit on a page of " +
                                 std::to_string(spec.maxSize) + " pixels at scale " + scale.key);
                continue;
            }
            std::string file = atlasFileName(spec, scale);
            fs::path folder = fs::path(options.assetRoot) / atlasFolder(spec, scale);
            // The page is bled again because the gaps between the packed pictures exist only now.
            page->image.bleedIntoClear(2);
            auto png = PngFile::encode(page->image);
            outputs.push_back({(folder / (file + ".png")).string(), std::string(png.begin(), png.end())});
            // The document names its page by file name alone, so both have to stay in the same
            // folder.
            outputs.push_back(
                {(folder / (file + ".xml")).string(), AtlasXml::write(file + ".png", page->regions)});
        }
    }
    if (!errors.empty()) return false;
    for (const auto& out : outputs) {
        // Writing stops at the first failure; files written before it stay on disk and are already
        // listed in `written`.
        if (!FileText::write(out.path, out.bytes)) {
            errors.push_back("cannot write " + out.path);
            return false;
        }
        if (written) written->push_back(out.path);
    }
    return true;
}

}  // namespace nestora::art
