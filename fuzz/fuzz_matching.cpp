// A device description file: any content reads without a crash, and the seed project compiles
// against whatever model was read (or is refused cleanly); the lighting geometry tables are
// built from the model's key rectangles and picture size.
#include "compiler/compiler.h"
#include "fuzzsupport.h"
#include "model/xmlstore.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::writeInput(data, size);
    ReadError error;
    const std::optional<Matching> loaded = XmlStore::loadMatching(path, &error);
    if (loaded.has_value() == error.isSet())
        FuzzSupport::fail("the reader's verdict and its reason disagree", error.text());
    const Matching matching = XmlStore::readMatching(path);
    if (matching.path() != path)
        FuzzSupport::fail("the model lost its file path");
    Compiler compiler;
    const CompileResult result = compiler.compile(FuzzSupport::seedProject(), matching, {});
    if (!result.ok() && result.image.bytes() != QByteArray(DownloadImage::Size, '\0'))
        FuzzSupport::fail("a refused compile left bytes in the image");
    if (result.image.bytes().size() != DownloadImage::Size)
        FuzzSupport::fail("the image has the wrong size");
    return 0;
}
