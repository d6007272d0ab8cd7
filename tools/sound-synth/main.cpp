// sound-synth: makes every sound of the sound table as music/<name>.mp3.

#include "tools/StandardOptions.h"
#include "tools/sound-synth/SoundSynth.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nestora::content::SoundSynth;

namespace {

// Main prints this both for --help, on standard output, and when a required argument is absent, on
// standard error.
const char* kHelp =
    "usage: sound-synth --out DIR --cache DIR [--stamp FILE] SOUNDS.json\n"
    "\n"
    "SOUNDS.json: {\"rate\": Hz, \"sounds\": {name: recipe}}. A recipe is either a synthesiser\n"
    "recipe ({\"layers\": [...]}, see SoundSynth.h) or spoken words {\"say\": text,\n"
    "\"voice\": \"ru\", \"pitch\": 0..99, \"speed\": words per minute}, spoken by espeak-ng.\n"
    "Every sound is encoded by lame into DIR/<name>.mp3 (DIR is emptied first). Results\n"
    "are kept in the cache folder under a hash of their recipe, so only changed sounds\n"
    "are made again.\n";

// Bump when the synthesiser's output changes for the same recipe.
constexpr int kRevision = 2;
// These flags are not part of the cache key, so a change here reaches sounds that are already
// cached only when kRevision is bumped as well.
const std::vector<std::string> kLameFlags = {"--quiet", "--noreplaygain", "-m", "m", "-b", "64"};

// Runs a program found through PATH and waits for it. The arguments go to it directly, without a
// shell, so spaces and quotes in a spoken text need no escaping. argv must hold at least the
// program name. The result is the exit code, or -1 when the fork or the wait fails or a signal
// ended the child.
int run(const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the argument list by this null pointer.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed, for example because the program is not installed. _exit
        // leaves without flushing the output buffers copied from the parent, which would otherwise
        // print their content twice.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The name becomes part of file names in the cache and output folders, so slashes, dots and spaces
// are refused: "click_2" passes, "Click" and "a.b" do not.
bool isName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Makes the mp3 of one sound into `mp3`; false with a message on failure.
bool make(const std::string& name, const nlohmann::json& recipe, int rate, const fs::path& mp3,
          std::string& error) {
    // Only the last extension is replaced, so "click.1f.part.mp3" gives "click.1f.part.wav" beside
    // it in the cache folder.
    fs::path wav = mp3;
    wav.replace_extension(".wav");
    // The presence of "say" alone selects speech; any other recipe goes to the synthesiser, which
    // reports what it cannot use.
    if (recipe.is_object() && recipe.contains("say")) {
        if (!recipe["say"].is_string() || recipe["say"].get<std::string>().empty()) {
            error = name + ": \"say\" must be a text";
            return false;
        }
        int pitch = recipe.value("pitch", 50), speed = recipe.value("speed", 160);
        std::string voice = recipe.value("voice", std::string("ru"));
        if (run({"espeak-ng", "-v", voice, "-p", std::to_string(pitch), "-s", std::to_string(speed), "-w",
                 wav.string(), recipe["say"].get<std::string>()}) != 0) {
            error = name + ": espeak-ng failed";
            return false;
        }
    } else {
        SoundSynth synth(rate);
        std::vector<std::string> errors;
        auto samples = synth.render(recipe, name, errors);
        if (!errors.empty()) {
            // Joins the messages with line breaks between them, so the caller can print them as
            // one text.
            for (size_t i = 0; i < errors.size(); ++i) error += (i ? "\n" : "") + errors[i];
            return false;
        }
        if (!writeFile(wav, synth.wav(samples))) {
            error = wav.string() + ": cannot be written";
            return false;
        }
    }
    std::vector<std::string> lame = {"lame"};
    lame.insert(lame.end(), kLameFlags.begin(), kLameFlags.end());
    lame.push_back(wav.string());
    lame.push_back(mp3.string());
    int rc = run(lame);
    // The wav is only an intermediate step and goes before the result is checked, so it does not
    // stay behind when lame fails.
    fs::remove(wav);
    if (rc != 0) {
        error = name + ": lame failed";
        return false;
    }
    return true;
}

}  // namespace

// Reads the arguments and the table, then brings each sound from the cache into the output folder,
// making it first when the cache has no file for its key. The exit code is 0 only when no sound
// failed.
int main(int argc, char** argv) {
    if (auto done = nestora::tools::answerStandardOption(argc, argv, "sound-synth", kHelp)) return *done;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kHelp;
        return 0;
    }
    fs::path out, cache, stamp, table;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--cache" && i + 1 < args.size()) {
            cache = args[++i];
        } else if (args[i] == "--stamp" && i + 1 < args.size()) {
            stamp = args[++i];
        } else {
            table = args[i];
        }
    }
    // Checked before any folder is touched, because the output folder is deleted further down.
    if (out.empty() || cache.empty() || table.empty()) {
        std::cerr << kHelp;
        return 1;
    }
    nlohmann::json sounds;
    try {
        std::ifstream in(table, std::ios::binary);
        sounds = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << table.string() << ": " << e.what() << "\n";
        return 1;
    }
    if (!sounds.is_object() || !sounds.contains("sounds") || !sounds["sounds"].is_object()) {
        std::cerr << table.string() << ": needs an object \"sounds\"\n";
        return 1;
    }
    int rate = sounds.value("rate", 22050);
    fs::create_directories(cache);
    // Emptying the folder drops the mp3 files of sounds that left the table. It comes after the
    // table has been parsed and checked, so an unreadable table leaves the earlier output in
    // place.
    fs::remove_all(out);
    fs::create_directories(out);
    // A bad sound is counted and skipped rather than ending the run, so one run reports the
    // problems of several sounds.
    int bad = 0;
    std::set<std::string> kept;
    for (auto it = sounds["sounds"].begin(); it != sounds["sounds"].end(); ++it) {
        const std::string& name = it.key();
        if (!isName(name)) {
            std::cerr << table.string() << ": \"" << name
                      << "\" is not a sound name (lower case, digits, _)\n";
            ++bad;
            continue;
        }
        // dump() writes object keys in sorted order and without the table's spacing, so
        // reformatting a recipe keeps its hash. The rate and kRevision are hashed too, so changing
        // either makes every sound again, spoken ones included.
        std::ostringstream key;
        key << std::hex
            << SoundSynth::hash(it.value().dump() + "|" + std::to_string(rate) + "|" +
                                std::to_string(kRevision));
        fs::path cached = cache / (name + "." + key.str() + ".mp3");
        // Noted even before the file exists: the sweep after the loop deletes whatever in the
        // cache folder is not in this set, including files left by an interrupted run.
        kept.insert(cached.filename().string());
        std::string error;
        if (!fs::exists(cached)) {
            // The mp3 is made under a temporary name and renamed when complete. A run that stops
            // halfway therefore leaves nothing under the final name, which the exists() test above
            // would take for a finished result.
            fs::path part = cache / (name + "." + key.str() + ".part.mp3");
            if (!make(name, it.value(), rate, part, error)) {
                std::cerr << table.string() << ": " << error << "\n";
                ++bad;
                continue;
            }
            fs::rename(part, cached);
        }
        fs::copy_file(cached, out / (name + ".mp3"), fs::copy_options::overwrite_existing);
    }
    // Cached results of recipes that changed or went away.
    for (const auto& e : fs::directory_iterator(cache))
        if (!kept.count(e.path().filename().string())) fs::remove(e.path());
    if (bad) return 1;
    // The stamp is written only after a run without failures, so a build step that watches it will
    // run again after a bad one.
    if (!stamp.empty()) std::ofstream(stamp) << kept.size() << "\n";
    return 0;
}
