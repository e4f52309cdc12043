/*
 * Holds the image as a byte array of exactly Size bytes, zeroed at construction. Every accessor
 * clips instead of failing: at gives 0 out of range, mid, page and chunk give an empty array,
 * write cuts data at the end, and setByte ignores bad offsets. The static assertions tie the
 * layout constants together, so a resized area breaks the build rather than the image.
 */
#include "downloadimage.h"

#include <algorithm>

static_assert(
    DownloadImage::PageSize * DownloadImage::PageCount == DownloadImage::Size, "pages must cover the image");
static_assert(DownloadImage::PresetTablesOffset + DownloadImage::PresetCount * DownloadImage::PresetTableSize
        == DownloadImage::ProfileBlockSize,
    "preset tables end the profile block");
static_assert(DownloadImage::MacroOffset + DownloadImage::MaxMacros * DownloadImage::MacroRecordSize
        == DownloadImage::Size,
    "macro records end the image");

DownloadImage::DownloadImage() : m_bytes(Size, '\0') { }

// A longer input is cut to Size; a shorter one leaves the tail zero.
DownloadImage::DownloadImage(const QByteArray &bytes) : m_bytes(Size, '\0')
{
    write(0, bytes.left(Size));
}

quint8 DownloadImage::at(int offset) const
{
    if (offset < 0 || offset >= Size)
        return 0;
    return static_cast<quint8>(m_bytes.at(offset));
}

QByteArray DownloadImage::mid(int offset, int length) const
{
    if (offset < 0 || offset >= Size || length <= 0)
        return {};
    // The length is clipped to the end: at Size - 2 a request for 10 bytes yields 2.
    return m_bytes.mid(offset, std::min(length, Size - offset));
}

QByteArray DownloadImage::page(int page) const
{
    if (page < 0 || page >= PageCount)
        return {};
    return mid(page * PageSize, PageSize);
}

QByteArray DownloadImage::chunk(int number) const
{
    if (number < 0 || number >= ChunkCount)
        return {};
    return mid(number * ChunkSize, ChunkSize);
}

// Chunks are numbered straight through the pages, so chunk(p, c) equals chunk(p × ChunksPerPage +
// c).
QByteArray DownloadImage::chunk(int page, int chunkInPage) const
{
    if (page < 0 || page >= PageCount || chunkInPage < 0 || chunkInPage >= ChunksPerPage)
        return {};
    return chunk(page * ChunksPerPage + chunkInPage);
}

void DownloadImage::write(int offset, const QByteArray &data)
{
    // A negative offset drops the whole write, even when part of the data would land inside the
    // image.
    if (offset < 0 || offset >= Size)
        return;
    const int length = std::min(data.size(), Size - offset);
    std::copy_n(data.constData(), length, m_bytes.data() + offset);
}

void DownloadImage::setByte(int offset, quint8 value)
{
    if (offset >= 0 && offset < Size)
        m_bytes[offset] = static_cast<char>(value);
}
