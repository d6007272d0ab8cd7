#pragma once
// A small synthesiser: layers of tones and noise with envelopes, sweeps and melodies.
//
// A recipe is a JSON object {"layers": [...], "gain": g}; each layer:
//   "wave"   "sine", "square", "triangle", "saw" or "noise"
//   "at"     start in seconds (default 0);  "dur"  length in seconds
//   "freq"   pitch in Hz, "to": pitch at the end (an exponential sweep)
//   "notes"  instead of "freq": a melody such as "C5 E5 G5:2 -", each note lasting
//            "beat" seconds times its ":" length ("-" is a rest); every note gets the
//            layer's envelope
//   "gain"   0..1;  "attack", "release" in seconds (linear);  "decay": time constant
//            of an exponential fall in seconds (none: the level holds)
//   "vibrato" [rate Hz, depth in semitones];  "lowpass" cutoff Hz (and "lowpassTo")
//   "repeat" n and "every" seconds: the layer is played n times
// "length" fixes the whole sound's length (music loops); otherwise it ends with its last layer.
// The mix is scaled to a peak of 0.8 times the recipe's "gain" (default 1).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace nestora::content {

/// Renders recipes into mono samples and writes them as 16-bit WAV.
class SoundSynth {
public:
    explicit SoundSynth(int rate) : rate_(rate) {}

    /// Renders a recipe; problems (naming `name`) go to `errors` and give no samples.
    std::vector<float> render(const nlohmann::json& recipe, const std::string& name,
                              std::vector<std::string>& errors) const;

    /// A 16-bit mono PCM WAV file of the samples (clipped softly to -1..1).
    std::vector<uint8_t> wav(const std::vector<float>& samples) const;

    /// The frequency of a note name such as "A4", "C#5" or "Bb3"; 0 for a rest or a bad name.
    static double noteFrequency(const std::string& note);

    /// FNV-1a: a stable hash for cache keys.
    static uint64_t hash(const std::string& text);

private:
    int rate_;
};

}  // namespace nestora::content
