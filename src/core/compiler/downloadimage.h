#pragma once

#include <QByteArray>

// The configuration block the keyboard stores: 51,200 bytes, 100 pages of 512 bytes, each page
// 16 chunks of 32 bytes. The compiler fills it, the .hd file keeps it and the download writes
// it chunk by chunk. A plain value; every byte not written by the compiler is zero.
class DownloadImage
{
public:
    static constexpr int Size = 51200;
    static constexpr int PageSize = 512;
    static constexpr int PageCount = 100;
    static constexpr int ChunkSize = 32;
    static constexpr int ChunksPerPage = PageSize / ChunkSize;
    static constexpr int ChunkCount = Size / ChunkSize;

    // Where the parts of the image lie.
    static constexpr int ProfileBlockSize = 0x2E40;
    static constexpr int PositionCount = 3;
    static constexpr int KeyTableOffset = 0x000; // four layers of KeyTableSize each
    static constexpr int KeyTableSize = 768;
    static constexpr int KeyRecordSize = 4;
    static constexpr int KeyCount = KeyTableSize / KeyRecordSize;
    static constexpr int KeyLightRecordOffset = 0xC00;
    static constexpr int StripLightRecordOffset = 0xC40;
    static constexpr int LightRecordSize = 64;
    static constexpr int PresetTablesOffset = 0xC80;
    static constexpr int PresetCount = 5;
    static constexpr int PresetTableSize = 1728;
    static constexpr int ColorTableSize = 768;
    static constexpr int GeometryTableSize = 192;
    static constexpr int WinLockOffset = 0x8AC0;
    static constexpr int WinLockRecordSize = 64;
    static constexpr int LampOffset = 0x8B80;
    static constexpr int LampRecordSize = 32;
    static constexpr int MaxLamps = LampRecordSize - 4;
    static constexpr int MacroOffset = 0x8C00;
    static constexpr int MacroRecordSize = 512;
    static constexpr int MaxMacros = 30;
    static constexpr int MaxMacroEvents = 127;

    DownloadImage();
    // Takes the first Size bytes of the given data; a shorter array leaves the rest zero.
    explicit DownloadImage(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }
    quint8 at(int offset) const;
    // Part of the image; a range reaching past the end is cut at the end.
    QByteArray mid(int offset, int length) const;
    QByteArray page(int page) const;
    // Chunk by its number 0..ChunkCount-1, or by page and position within the page.
    QByteArray chunk(int number) const;
    QByteArray chunk(int page, int chunkInPage) const;

    // Copies data to the offset; what would fall outside the image is dropped.
    void write(int offset, const QByteArray &data);
    void setByte(int offset, quint8 value);

    static int profileBlockOffset(int position) { return position * ProfileBlockSize; }
    static int presetTableOffset(int position, int preset)
    {
        return profileBlockOffset(position) + PresetTablesOffset + (preset - 1) * PresetTableSize;
    }

    bool operator==(const DownloadImage &o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const DownloadImage &o) const { return m_bytes != o.m_bytes; }

private:
    QByteArray m_bytes;
};
