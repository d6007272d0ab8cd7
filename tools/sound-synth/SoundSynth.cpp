/*
 * Synthesises sounds from JSON recipes and packs them as 16-bit mono WAV. render checks each layer
 * with LayerReader, mixes its tones or notes into one float buffer through addTone, folds that
 * buffer into a loop when a length is given, and sets the peak level last. Errors are collected
 * across layers, and any added during the call makes render return nothing. Noise is seeded from
 * the recipe's name, layer and repeat, so equal input gives equal samples.
 */
#include "tools/sound-synth/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace nestora::content {
namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Peak level before the recipe's own gain. It lies below the 0.9 at which wav starts to limit, so
// at gain 1 samples pass unbent.
constexpr double kPeak = 0.8;
constexpr double kMaxSeconds = 60;  // music loops are seconds long; more is a slip in a recipe

// A layer with the defaults for fields the recipe omits. Times are in seconds, frequencies in
// hertz and vibDepth in semitones; zero in to, decay, vibRate, lowpass or lowpassTo switches that
// effect off.
struct Layer {
    std::string wave = "sine";
    double at = 0, dur = 0.1, freq = 440, to = 0, gain = 0.5;
    double attack = 0.005, release = 0.02, decay = 0;
    double vibRate = 0, vibDepth = 0, lowpass = 0, lowpassTo = 0;
    int repeat = 1;
    double every = 0;
};

// A fixed noise source, so that a recipe always gives the same samples.
class Noise {
public:
    // The + 1 keeps seed 0 from giving a zero state, which the shifts and XORs below could never
    // leave.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ / 4294967295.0) * 2 - 1;
    }

private:
    uint32_t state_;
};

// Phase counts whole cycles, so only its fraction matters: the triangle rises from -1 at 0 to 1 at
// 0.5 and falls back. Noise ignores the phase and draws a new value per call.
double waveAt(const std::string& wave, double phase, Noise& noise) {
    double p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5 ? 0.8 : -0.8;
    if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    if (wave == "saw") return 2 * p - 1;
    if (wave == "noise") return noise.next();
    return std::sin(2 * kPi * p);
}

// Attack, decay and release multiply together. The release ends at dur and not after it, so in a
// note shorter than attack plus release the level never reaches 1.
double envelope(const Layer& l, double t) {
    double e = 1;
    if (l.attack > 0 && t < l.attack) e = t / l.attack;
    if (l.decay > 0) e *= std::exp(-t / l.decay);
    double left = l.dur - t;
    if (l.release > 0 && left < l.release) e *= std::max(0.0, left / l.release);
    return e;
}

void addTone(std::vector<float>& out, const Layer& l, double start, double freq, int rate, uint32_t seed) {
    Noise noise(seed);
    size_t first = static_cast<size_t>(std::llround(start * rate));
    size_t count = static_cast<size_t>(std::llround(l.dur * rate));
    // The buffer only grows and samples are added to it, so tones may overlap in any order.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0, filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double f = freq;
        // The glide is even in pitch: halfway from 440 to 880 Hz it is at about 622 Hz, not 660.
        if (l.to > 0 && l.dur > 0) f = freq * std::pow(l.to / freq, t / l.dur);
        if (l.vibRate > 0) f *= std::pow(2.0, l.vibDepth / 12 * std::sin(2 * kPi * l.vibRate * t));
        double v = waveAt(l.wave, phase, noise);
        // Summing the phase step by step keeps the wave continuous while glide or vibrato changes
        // the frequency.
        phase += f / rate;
        if (l.lowpass > 0) {
            double cut = l.lowpass;
            if (l.lowpassTo > 0 && l.dur > 0) cut = l.lowpass * std::pow(l.lowpassTo / l.lowpass, t / l.dur);
            // One-pole low-pass: a is the share of the gap to the input closed per sample, so a
            // higher cutoff follows faster.
            double a = 1 - std::exp(-2 * kPi * cut / rate);
            filtered += a * (v - filtered);
            v = filtered;
        }
        out[first + i] += static_cast<float>(v * l.gain * envelope(l, t));
    }
}

// Reads one JSON layer at a time into a Layer. where_ keeps the position of the latest read, so
// render can call fail() afterwards and still name the right layer.
class LayerReader {
public:
    LayerReader(const std::string& name, std::vector<std::string>& errors) : name_(name), errors_(errors) {}

    bool read(const json& src, size_t index, Layer& l) {
        where_ = name_ + ": layer " + std::to_string(index + 1);
        static const std::set<std::string> known = {
            "wave",   "at",      "dur",   "freq",    "to",      "notes",     "beat",   "gain",
            "attack", "release", "decay", "vibrato", "lowpass", "lowpassTo", "repeat", "every"};
        if (!src.is_object()) return fail("is not an object");
        // An unknown field does not stop the reading, so further mistakes show up too; the
        // recorded error still makes render return nothing.
        for (auto it = src.begin(); it != src.end(); ++it)
            if (!known.count(it.key())) fail("unknown field \"" + it.key() + "\"");
        static const std::set<std::string> waves = {"sine", "square", "triangle", "saw", "noise"};
        if (src.contains("wave")) {
            if (!src["wave"].is_string() || !waves.count(src["wave"].get<std::string>()))
                return fail("unknown wave " + src["wave"].dump());
            l.wave = src["wave"].get<std::string>();
        }
        // The chain stops at the first bad number, so a layer reports one range error at a time.
        bool ok = number(src, "at", l.at, 0, 600) && number(src, "dur", l.dur, 0.001, 600) &&
                  number(src, "freq", l.freq, 1, 20000) && number(src, "to", l.to, 1, 20000) &&
                  number(src, "gain", l.gain, 0, 2) && number(src, "attack", l.attack, 0, 60) &&
                  number(src, "release", l.release, 0, 60) && number(src, "decay", l.decay, 0, 60) &&
                  number(src, "lowpass", l.lowpass, 1, 20000) &&
                  number(src, "lowpassTo", l.lowpassTo, 1, 20000) && number(src, "every", l.every, 0, 600);
        if (src.contains("repeat")) {
            if (!src["repeat"].is_number_integer() || src["repeat"].get<int>() < 1 ||
                src["repeat"].get<int>() > 1000)
                return fail("\"repeat\" must be a whole number from 1 to 1000");
            l.repeat = src["repeat"].get<int>();
        }
        if (src.contains("vibrato")) {
            const auto& v = src["vibrato"];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return fail("\"vibrato\" must be [rate, depth]");
            l.vibRate = v[0].get<double>();
            l.vibDepth = v[1].get<double>();
        }
        return ok;
    }

    bool fail(const std::string& what) {
        errors_.push_back(where_ + ": " + what);
        return false;
    }

private:
    bool number(const json& src, const char* key, double& out, double lo, double hi) {
        auto it = src.find(key);
        // An absent key keeps the default, which may lie outside the range, such as 0 for "to".
        if (it == src.end()) return true;
        if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi)
            return fail(std::string("\"") + key + "\" must be a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        out = it->get<double>();
        return true;
    }

    std::string name_, where_;
    std::vector<std::string>& errors_;
};

}  // namespace

// Accepts a capital letter, an optional # or b and one octave digit from 0 to 8; anything else
// gives 0. A4 has offset 9, so midi is 12 * 5 + 9 = 69 and the result 440 Hz.
double SoundSynth::noteFrequency(const std::string& note) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    int semis = offsets[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semis;
        ++i;
    } else if (note[i] == 'b') {
        --semis;
        ++i;
    }
    // The digit must be the last character: for "A#", i + 1 is 3 against a size of 2, so it is
    // refused.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
    int octave = note[i] - '0';
    int midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> SoundSynth::render(const nlohmann::json& recipe, const std::string& name,
                                      std::vector<std::string>& errors) const {
    // The list may already hold errors from elsewhere, so only growth during this call counts as
    // failure.
    size_t before = errors.size();
    std::vector<float> out;
    if (!recipe.is_object() || !recipe.contains("layers") || !recipe["layers"].is_array() ||
        recipe["layers"].empty()) {
        errors.push_back(name + ": a recipe needs a non-empty list \"layers\"");
        return {};
    }
    LayerReader reader(name, errors);
    const auto& layers = recipe["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        Layer l;
        if (!reader.read(layers[i], i, l)) continue;
        // Start 1, repeat 4, every 0.5 and dur 0.1 end at 1 + 1.5 + 0.1 = 2.6 seconds.
        double end = l.at + (l.repeat - 1) * l.every + l.dur;
        if (end > kMaxSeconds || (layers[i].contains("notes") && layers[i]["notes"].is_string() &&
                                  layers[i]["notes"].get<std::string>().size() > 4000)) {
            reader.fail("runs beyond " + std::to_string(int(kMaxSeconds)) + " seconds");
            continue;
        }
        uint32_t seed = static_cast<uint32_t>(hash(name) + i);
        for (int r = 0; r < l.repeat; ++r) {
            double start = l.at + r * l.every;
            if (!layers[i].contains("notes")) {
                addTone(out, l, start, l.freq, rate_, seed + r);
                continue;
            }
            if (!layers[i]["notes"].is_string() || !layers[i].contains("beat") ||
                !layers[i]["beat"].is_number() || layers[i]["beat"].get<double>() <= 0) {
                reader.fail("\"notes\" must be a text with a positive \"beat\"");
                break;
            }
            double beat = layers[i]["beat"].get<double>();
            std::istringstream notes(layers[i]["notes"].get<std::string>());
            std::string token;
            double pos = start;
            // A token is a note or "-" for a rest, with an optional length in beats: at beat 0.5,
            // "C4:2" lasts one second. A rest only moves pos.
            while (notes >> token) {
                double length = 1;
                auto colon = token.find(':');
                if (colon != std::string::npos) {
                    try {
                        length = std::stod(token.substr(colon + 1));
                    } catch (const std::exception&) {
                        // Unreadable lengths become -1 and so meet the same error as zero or
                        // negative ones.
                        length = -1;
                    }
                    token = token.substr(0, colon);
                }
                double f = token == "-" ? 0 : noteFrequency(token);
                if (!std::isfinite(length) || length <= 0 || (token != "-" && f == 0)) {
                    reader.fail("bad note \"" + token + "\"");
                    break;
                }
                // The check before the loop knows nothing of the melody's length, so each note is
                // measured before its samples are made.
                if (pos + beat * length > kMaxSeconds) {
                    reader.fail("runs beyond " + std::to_string(int(kMaxSeconds)) + " seconds");
                    break;
                }
                if (f > 0) {
                    Layer note = l;
                    // An explicit dur can shorten a note but not stretch it into the next; without
                    // one the note fills its whole length.
                    note.dur = std::min(l.dur, beat * length);
                    if (!layers[i].contains("dur")) note.dur = beat * length;
                    addTone(out, note, pos, f, rate_, seed + r);
                }
                pos += beat * length;
            }
        }
    }
    if (recipe.contains("length")) {
        if (!recipe["length"].is_number() || recipe["length"].get<double>() <= 0) {
            errors.push_back(name + ": \"length\" must be a positive number of seconds");
        } else {
            // A loop: what runs past its end wraps around to its start.
            size_t n = static_cast<size_t>(std::llround(recipe["length"].get<double>() * rate_));
            std::vector<float> loop(n, 0.0f);
            // With n = 100, sample 130 is added to sample 30. A length beyond the rendered sound
            // leaves silence at the end.
            for (size_t i = 0; i < out.size(); ++i) loop[i % n] += out[i];
            out.swap(loop);
        }
    }
    // Every sound peaks at the same level, times its own "gain": effects stay even in loudness
    // whatever their layers add up to.
    double gain = recipe.contains("gain") && recipe["gain"].is_number() ? recipe["gain"].get<double>() : 1.0;
    float peak = 0;
    // The peak is measured after folding, since wrapped tails can raise it. A silent buffer is
    // left alone to avoid dividing by zero.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (auto& v : out) v = static_cast<float>(v / peak * kPeak * gain);
    if (errors.size() != before) return {};
    return out;
}

std::vector<uint8_t> SoundSynth::wav(const std::vector<float>& samples) const {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 of the 44 header bytes.
    put32(36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(1);
    put32(static_cast<uint32_t>(rate_));
    put32(static_cast<uint32_t>(rate_) * 2);
    put16(2);
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataSize);
    for (float s : samples) {
        double v = s;
        // Above 0.9 the curve bends smoothly and stays within 1: an input of 1.0 becomes about
        // 0.976.
        if (std::fabs(v) > 0.9) v = (v > 0 ? 1 : -1) * (0.9 + 0.1 * std::tanh((std::fabs(v) - 0.9) * 10));
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    }
    return out;
}

// Mixes in each byte by XOR and multiply, wrapping at 64 bits. Changing the constants would change
// the noise in recipes that use it.
uint64_t SoundSynth::hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace nestora::content
