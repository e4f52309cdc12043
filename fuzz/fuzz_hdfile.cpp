// The ".hd" image file: any content is either rejected with a reason or read as a device name
// and a complete image, and what was read writes back to a file that reads the same. A valid
// file is 100 kB, far beyond what a fuzzer mutates well, so besides the raw input each run also
// reads a valid file with the input patched into it at a position the input chooses.
#include "compiler/hdfile.h"
#include "fuzzsupport.h"

namespace {

void check(const QByteArray &bytes)
{
    const HdFile::ReadResult result = HdFile::decode(bytes);
    if (!result.ok) {
        if (result.error.isEmpty())
            FuzzSupport::fail("a rejected file gives no reason");
        return;
    }
    if (result.image.bytes().size() != DownloadImage::Size)
        FuzzSupport::fail("an accepted file gave an image of the wrong size");
    const HdFile::ReadResult again = HdFile::decode(HdFile::encode(result.device, result.image));
    if (!again.ok || again.device != result.device || again.image.bytes() != result.image.bytes())
        FuzzSupport::fail("an accepted file does not write back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    check(input);
    // The file path goes through the same decoder.
    const HdFile::ReadResult fromFile = HdFile::read(FuzzSupport::writeInput(data, size));
    if (fromFile.ok != HdFile::decode(input).ok)
        FuzzSupport::fail("reading the file and decoding its bytes disagree");

    if (size < 3)
        return 0;
    static const QByteArray valid = [] {
        QByteArray image(DownloadImage::Size, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = static_cast<char>(i % 256);
        return HdFile::encode(QStringLiteral("VARNOK Tamor"), DownloadImage(image));
    }();
    const int offset = int((data[0] | (data[1] << 8) | (data[2] << 16)) % uint32_t(valid.size() + 1));
    const QByteArray patch = input.mid(3);
    // Odd first byte: overwrite; even: insert (which also makes longer files).
    const bool overwrite = data[0] & 1;
    QByteArray patched = valid.left(offset) + patch + valid.mid(offset + (overwrite ? patch.size() : 0));
    check(patched);
    // And the same file cut short at the patch.
    check(valid.left(offset) + patch);
    return 0;
}
