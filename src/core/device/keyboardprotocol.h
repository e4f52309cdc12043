#pragma once

#include "compiler/downloadimage.h"

#include <QByteArray>
#include <QtGlobal>

// The report framing and sizes shared by every exchange with the keyboard's configuration
// interface: identification, download and lighting preview. Output reports are 65 bytes with the
// report number 0 in front; replies are read into a 65-byte buffer and hold the payload only, so
// reply byte 0 corresponds to output byte 1.
namespace KeyboardProtocol {

constexpr int ReportSize = 65;
constexpr int PayloadSize = 64;

// The image's geometry, as the keyboard pages it.
constexpr int ImageSize = DownloadImage::Size;
constexpr int PageSize = DownloadImage::PageSize;
constexpr int ChunkSize = DownloadImage::ChunkSize;
constexpr int PageCount = DownloadImage::PageCount;
constexpr int ChunksPerPage = DownloadImage::ChunksPerPage;
constexpr int ChunkCount = DownloadImage::ChunkCount;

constexpr int PreviewFrameSize = 1760;
constexpr int PreviewSliceCount = PreviewFrameSize / ChunkSize;

// Leading bytes of host commands (output bytes 1..3) and of replies (reply bytes 0..2).
constexpr unsigned char Command = 0x03;
constexpr unsigned char Reply = 0x83;
constexpr unsigned char GroupIdentify = 0x01;
constexpr unsigned char GroupDownload = 0x05;
constexpr unsigned char GroupPreview = 0x06;
constexpr unsigned char GroupFinish = 0x8F;

constexpr unsigned char Identify = 0x90;
constexpr unsigned char Erase = 0x80;
constexpr unsigned char WriteChunk = 0x81;
constexpr unsigned char StartVerify = 0x82;
constexpr unsigned char VerifyAnswer = 0x83;
constexpr unsigned char Finish = 0x82;

// Status bytes.
constexpr unsigned char Erased = 0x80;
constexpr unsigned char Taken = 0x68;
constexpr unsigned char Refused = 0xF8;
constexpr unsigned char AllTaken = 0x81;

// Byte offset of chunk `chunk` of page `page` in the image.
constexpr int chunkOffset(int page, int chunk)
{
    return page * PageSize + chunk * ChunkSize;
}

// A zeroed output report whose payload starts with the three given bytes.
inline QByteArray report(unsigned char b1, unsigned char b2, unsigned char b3)
{
    QByteArray bytes(ReportSize, '\0');
    bytes[1] = static_cast<char>(b1);
    bytes[2] = static_cast<char>(b2);
    bytes[3] = static_cast<char>(b3);
    return bytes;
}

} // namespace KeyboardProtocol
