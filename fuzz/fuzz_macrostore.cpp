// The macro store and a macro exchange file (".hm"): any content reads without a crash; macros
// read from it, bound to keys and downloaded, compile or are refused cleanly; a saved store and
// an exported macro read back as they were written.
#include "compiler/compiler.h"
#include "fuzzsupport.h"
#include "macro/macrostore.h"
#include "model/xmlstore.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::writeInput(data, size);
    ReadError storeError;
    const std::optional<QList<Macro>> store = MacroStore::loadMacroStore(path, &storeError);
    ReadError exchangeError;
    const std::optional<Macro> imported = MacroStore::loadMacroExchange(path, &exchangeError);
    if (store.has_value() == storeError.isSet() || imported.has_value() == exchangeError.isSet())
        FuzzSupport::fail("a reader's verdict and its reason disagree");
    // The store refuses more (a macro index twice, too many macros) than the exchange reader,
    // which takes only the first macro; a store it reads has that first macro.
    const QList<Macro> macros = store.value_or(QList<Macro>());
    if (store && imported.has_value() != !macros.isEmpty())
        FuzzSupport::fail("the store and the exchange reader disagree on the first macro");
    if (store && imported
        && (imported->name() != macros.first().name() || imported->events() != macros.first().events()))
        FuzzSupport::fail("the exchange reader read another first macro");

    // Bind the first macros to keys of the seed project's first profile and compile.
    Project project = FuzzSupport::seedProject();
    QList<Profile> profiles = project.profiles();
    if (!profiles.isEmpty()) {
        QMap<int, Keyboard> layer = profiles.first().key1();
        for (int i = 0; i < macros.size() && i < 40; ++i) {
            Keyboard key;
            key.setIndex(21 + i);
            key.setMode(3);
            key.setModule(1);
            key.setRepeat(1);
            key.setValue(QString::number(macros.at(i).index()));
            layer.insert(key.index(), key);
        }
        profiles.first().setLayer(1, layer);
        project.setProfiles(profiles);
        project.setP1(profiles.first().index());
    }
    Compiler compiler;
    const CompileResult result = compiler.compile(project, FuzzSupport::seedMatching(), macros);
    if (!result.ok() && result.image.bytes() != QByteArray(DownloadImage::Size, '\0'))
        FuzzSupport::fail("a refused compile left bytes in the image");

    const QString saved = FuzzSupport::scratchPath("macro.xml");
    if (!MacroStore::saveMacros(saved, macros))
        FuzzSupport::fail("the store could not be saved");
    if (MacroStore::loadMacroFile(saved) != macros)
        FuzzSupport::fail("a saved store reads back differently");
    if (imported) {
        const QString exported = FuzzSupport::scratchPath("exported.hm");
        if (!MacroStore::exportMacro(exported, *imported))
            FuzzSupport::fail("the macro could not be exported");
        const std::optional<Macro> again = MacroStore::importMacro(exported);
        if (!again || again->name() != imported->name() || again->events() != imported->events())
            FuzzSupport::fail("an exported macro imports differently");
    }
    const int next = MacroStore::nextMacroIndex(macros);
    for (const Macro &macro : macros) {
        if (macro.index() == next || next < 1)
            FuzzSupport::fail("the next macro index is taken", QString::number(next));
    }
    return 0;
}
