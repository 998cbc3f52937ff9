#pragma once
// Small sound files built byte by byte, for the media tests: a MIDI piece and
// WAV files whose header says whatever a test needs.
#include <QByteArray>
#include <algorithm>

// `value` as `bytes` bytes, least significant first (RIFF) or first most
// significant (MIDI).
inline QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b += char(value >> (8 * i));
    return b;
}
inline QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b += char(value >> (8 * i));
    return b;
}

// Middle C on a piano for whole `seconds`: format 0, 480 ticks per quarter,
// 120 bpm.
inline QByteArray midiPiece(int seconds = 1)
{
    QByteArray track = QByteArray::fromHex("00c000"    // program 0
                                           "00903c64"); // note on
    // 960 ticks a second later the note ends, the delta as a variable-length number.
    const quint32 ticks = quint32(960 * seconds);
    QByteArray delta(1, char(ticks & 0x7f));
    for (quint32 rest = ticks >> 7; rest; rest >>= 7)
        delta.prepend(char(0x80 | (rest & 0x7f)));
    track += delta + QByteArray::fromHex("803c40"     // off
                                         "00ff2f00"); // end of track
    return QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk" + bigEndian(quint32(track.size()), 4)
         + track;
}

// What a WAV's "fmt " chunk says, field by field, and how much data follows.
struct WaveHeader {
    int tag = 1; // PCM
    int channels = 1;
    int rate = 44100;
    int bits = 16;
    int blockAlign = -1;     // -1: channels × bits / 8
    qint64 dataBytes = -1;   // what the data chunk's header says; -1: the truth
};

// A WAV with that header, holding `frames` frames of a loud square wave (so
// that a file that does play is heard).
inline QByteArray waveFile(const WaveHeader& h, int frames)
{
    const int frameBytes = std::max(1, h.channels * h.bits / 8);
    const int align = h.blockAlign >= 0 ? h.blockAlign : h.channels * h.bits / 8;
    QByteArray data(qsizetype(frameBytes) * frames, '\0');
    for (qsizetype i = 1; i < data.size(); i += 2)
        data[i] = (i / frameBytes / 20) % 2 ? char(0x40) : char(0xc0);
    const QByteArray fmt = littleEndian(quint32(h.tag), 2) + littleEndian(quint32(h.channels), 2)
                         + littleEndian(quint32(h.rate), 4) + littleEndian(quint32(qint64(h.rate) * align), 4)
                         + littleEndian(quint32(align), 2) + littleEndian(quint32(h.bits), 2);
    const quint32 said = h.dataBytes >= 0 ? quint32(h.dataBytes) : quint32(data.size());
    const QByteArray body = "WAVEfmt " + littleEndian(quint32(fmt.size()), 4) + fmt + "data"
                          + littleEndian(said, 4) + data;
    return "RIFF" + littleEndian(quint32(body.size()), 4) + body;
}

inline QByteArray waveWithHeader(int channels, int rate, int bits, int frames)
{
    return waveFile({1, channels, rate, bits}, frames);
}
