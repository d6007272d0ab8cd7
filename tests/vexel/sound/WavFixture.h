#pragma once
// A tiny PCM WAV made in memory for sound tests.

#include <cstdint>
#include <string>

#include "vexel/codec/Bytes.h"

namespace vexel::test {

/// 16-bit mono PCM at the given rate holding a square wave of ms milliseconds.
inline Bytes makeWav(int ms, int rate = 8000) {
    const uint32_t samples = static_cast<uint32_t>(rate) * static_cast<uint32_t>(ms) / 1000;
    const uint32_t dataSize = samples * 2;
    Bytes out;
    auto put = [&](const char* tag) { out.insert(out.end(), tag, tag + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    put("RIFF");
    u32(36 + dataSize);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    put("data");
    u32(dataSize);
    for (uint32_t i = 0; i < samples; ++i) u16((i / 20) % 2 ? 0x2000 : 0xE000);
    return out;
}

}  // namespace vexel::test
